#include "sqlbuilder/tfrmensmontasql.h"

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
#include "core/rotinasgerais.h"
#include "sqlbuilder/conexaomontasql.h"
#include "sqlbuilder/tvardbmontasql.h"
#include "ui/dialogosjanelas.h"
#include "ui/fronteira.h"
#include "ui/textoarquivo.h"

TFrMensMontaSql* FrMensMontaSql = nullptr;

TFrMensMontaSql::TFrMensMontaSql(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrMensMontaSql"));
  resize(924, 573);
  auto* layout = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Fecha&r"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("Salvar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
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
  divisor->setSizes({121, 400});
  layout->addWidget(divisor, 1);
  LigaNaFronteira(BitBtn1, &QPushButton::clicked, this, &TFrMensMontaSql::BitBtn1Click);
  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrMensMontaSql::Button1Click);
}

void TFrMensMontaSql::Preenche(const QString& mens, const QStringList& linhas) {
  Memo1->setPlainText(mens);
  StringGrid1->clear();
  StringGrid1->setColumnCount(2);
  StringGrid1->setRowCount(std::max<int>(1, int(linhas.size())));
  StringGrid1->setColumnWidth(1, 1000);
  for (int j = 0; j < linhas.size(); ++j) {
    auto* numero = new QTableWidgetItem(QString::number(j + 1));
    numero->setBackground(palette().button());
    StringGrid1->setItem(j, 0, numero);
    StringGrid1->setItem(j, 1, new QTableWidgetItem(linhas[j]));
  }
  setWindowTitle(VarDbMontaSql.ObtemTitulo());
}

void TFrMensMontaSql::Execute(const QString& mens, const QStringList& linhas) {
  Preenche(mens, linhas);
  BitBtn1->setFocus();
  exec();
}

QString TFrMensMontaSql::TextoSalvo() const {
  QString t;
  for (const QString& l : Memo1->toPlainText().split(QLatin1Char('\n'))) t += l + QLatin1Char('\n');
  t += QStringLiteral("\n\n-----------------------------------\n\n");
  for (int r = 0; r < StringGrid1->rowCount(); ++r) {
    auto celula = [&](int c) { return StringGrid1->item(r, c) ? StringGrid1->item(r, c)->text() : QString(); };
    const QString numero = celula(0).isEmpty() ? QString() : NumeroComZerosEsquerda(celula(0).toLongLong(), 4);
    t += numero + QLatin1Char(' ') + celula(1) + QLatin1Char('\n');
  }
  return t;
}

void TFrMensMontaSql::Salva(const QString& arquivoEscolhido) {
  QFileInfo fi(arquivoEscolhido);
  const QString nome = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".txt");
  if (ExisteArquivo(nome) &&
      !PerguntaSimNao(QStringLiteral("arquivo [") + nome + QStringLiteral("] já existe. Sobreescreve sobre ele")))
    return;
  QString t = TextoSalvo();
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  GravaTextoArquivo(nome, t);
}

void TFrMensMontaSql::Button1Click() {
  const QString nome = dialogos().arquivoParaSalvar(QStringLiteral("Salvar"), QString(), QString());
  if (!nome.isEmpty()) Salva(nome);
  BitBtn1->setFocus();
}

void TFrMensMontaSql::BitBtn1Click() { reject(); }

void TFrMensMontaSql::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

void MostraErroMontaSql(const QString& mensagem, const QStringList& linhas) {
  if (FrMensMontaSql && dynamic_cast<DialogosJanelas*>(&dialogos())) FrMensMontaSql->Execute(mensagem, linhas);
  else dialogos().mostraErroSql(mensagem, linhas);
}
