/*
 * Shows a failure message above a read-only two-column grid of numbered lines, and saves both as
 * text. Preenche fills the memo and grid and titles the window; Execute adds focus on the close
 * button and a modal run. Salva writes the memo, then the grid as comma text, to two files beside
 * the chosen name; the first write's error reaches the caller, the second's is dropped.
 */
#include "ui/tfrmenssped.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/programa.h"
#include "fb/error.h"
#include "ui/dialogosjanelas.h"
#include "ui/fronteira.h"
#include "ui/tela.h"
#include "ui/textoarquivo.h"

TFrMensSped* FrMensSped = nullptr;

TFrMensSped::TFrMensSped(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrMensSped"));
  resize(924, 573);
  auto* layout = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Fecha&r"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  Button1 = new QPushButton(QStringLiteral("Salvar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  BitBtn1->setDefault(true);  // Enter closes the window
  barra->addWidget(BitBtn1);
  barra->addWidget(Button1);
  barra->addStretch();
  layout->addLayout(barra);
  auto* divisor = new QSplitter(Qt::Vertical, this);
  Memo1 = new QPlainTextEdit(divisor);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  StringGrid1 = new QTableWidget(divisor);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  divisor->addWidget(Memo1);
  divisor->addWidget(StringGrid1);
  // Initial split: 121 pixels for the message, 400 for the grid.
  divisor->setSizes({121, 400});
  layout->addWidget(divisor, 1);
  LigaNaFronteira(BitBtn1, &QPushButton::clicked, this, &TFrMensSped::BitBtn1Click);
  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrMensSped::Button1Click);
  CabeNaTela(this);
}

void TFrMensSped::Preenche(const QString& mensagem, const QStringList& linhas) {
  Memo1->setPlainText(mensagem + QLatin1Char('\n'));
  StringGrid1->clear();
  StringGrid1->setColumnCount(2);
  // At least one row, so an empty list still shows one blank row rather than none.
  StringGrid1->setRowCount(std::max<int>(1, int(linhas.size())));
  // A wide text column so long lines show whole; the number column keeps its default width.
  StringGrid1->setColumnWidth(1, 1000);
  for (int j = 0; j < linhas.size(); ++j) {
    auto* numero = new QTableWidgetItem(QString::number(j + 1));
    // Numbers take the button colour so they read as a header column, since both headers are
    // hidden.
    numero->setBackground(palette().button());
    StringGrid1->setItem(j, 0, numero);
    StringGrid1->setItem(j, 1, new QTableWidgetItem(linhas[j]));
  }
  setWindowTitle(TituloDeJanela(TituloVersaoPrograma()));
}

void TFrMensSped::Execute(const QString& mensagem, const QStringList& linhas) {
  Preenche(mensagem, linhas);
  BitBtn1->setFocus();
  exec();
}

void TFrMensSped::BitBtn1Click() { reject(); }

void TFrMensSped::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

namespace {
// A cell as comma text: quoted when it holds a blank, a control character, a comma or a quote.
QString celulaVirgula(const QString& c) {
  bool aspas = false;
  for (QChar ch : c)
    if (ch.unicode() <= 32 || ch == QLatin1Char(',') || ch == QLatin1Char('"')) aspas = true;
  if (!aspas) return c;
  QString t = c;
  t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}
}  // namespace

void TFrMensSped::Salva(const QString& arquivoEscolhido) {
  QFileInfo fi(arquivoEscolhido);
  // The chosen name is kept whole and the suffixes are added to it: choosing /tmp/erro.txt writes
  // /tmp/erro.txt1.txt and /tmp/erro.txt2.txt.
  const QString base = fi.absolutePath() + QLatin1Char('/') + fi.fileName();
  QString memo = Memo1->toPlainText();
  // The memo's newlines become CR LF, the one Preenche appended included.
  memo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // A failure here throws out of Salva, so the second file is not attempted.
  GravaTextoArquivo(base + QStringLiteral("1.txt"), memo);
  QString linhas;
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    // A cell with no item, such as the blank row of an empty list, is written as empty, giving
    // just "," and CR LF.
    auto texto = [&](int c) { return StringGrid1->item(r, c) ? StringGrid1->item(r, c)->text() : QString(); };
    linhas += celulaVirgula(texto(0)) + QLatin1Char(',') + celulaVirgula(texto(1)) + QStringLiteral("\r\n");
  }
  try {
    GravaTextoArquivo(base + QStringLiteral("2.txt"), linhas);
  } catch (const fb::Error&) {
    // The second file is not reported, as the first already tells the user where things went.
  }
}

void TFrMensSped::Button1Click() {
  QString nome = dialogos().arquivoParaSalvar(QStringLiteral("Salvar"), QString(), QString());
  // An empty name means the save box was cancelled.
  if (!nome.isEmpty()) Salva(nome);
  // Enter closes the window again, as before "Salvar".
  BitBtn1->setFocus();
}
