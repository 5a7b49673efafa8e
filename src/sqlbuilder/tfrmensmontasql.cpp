/*
 * Shows the SQL builder's failures in the program's message window, under the builder's title,
 * with a "Salvar" that writes one text file. The constructor detaches every receiver of Button1's
 * click and routes it to SalvarClick. SalvarClick asks for a name and calls Salva, which builds
 * the text with TextoSalvo and turns each line end into CRLF. MostraErroMontaSql uses this window
 * only when FrMensMontaSql exists and the dialog seam is the windowed one.
 */
#include "sqlbuilder/tfrmensmontasql.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/dialogos.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "sqlbuilder/tvardbmontasql.h"
#include "ui/dialogosjanelas.h"
#include "ui/fronteira.h"
#include "ui/textoarquivo.h"

TFrMensMontaSql* FrMensMontaSql = nullptr;

TFrMensMontaSql::TFrMensMontaSql(QWidget* parent) : TFrMensSped(parent) {
  setObjectName(QStringLiteral("FrMensMontaSql"));
  // "Salvar" writes the builder's one file instead of the program's two.
  QObject::disconnect(Button1, &QPushButton::clicked, nullptr, nullptr);
  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrMensMontaSql::SalvarClick);
}

void TFrMensMontaSql::Preenche(const QString& mens, const QStringList& linhas) {
  TFrMensSped::Preenche(mens, linhas);
  Memo1->setPlainText(mens);
  setWindowTitle(TituloDeJanela(VarDbMontaSql.ObtemTitulo()));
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
    // The number is padded to four digits, so 12 becomes 0012. An empty first cell gives no
    // number, and the line then starts with a space.
    const QString numero = celula(0).isEmpty() ? QString() : NumeroComZerosEsquerda(celula(0).toLongLong(), 4);
    t += numero + QLatin1Char(' ') + celula(1) + QLatin1Char('\n');
  }
  return t;
}

void TFrMensMontaSql::Salva(const QString& arquivoEscolhido) {
  QFileInfo fi(arquivoEscolhido);
  // The last extension is replaced; for example, c:/x/a.b.sql is saved as c:/x/a.b.txt.
  const QString nome = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".txt");
  if (ExisteArquivo(nome) &&
      !PerguntaSimNao(QStringLiteral("arquivo [") + nome + QStringLiteral("] já existe. Sobreescreve sobre ele")))
    return;
  QString t = TextoSalvo();
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  GravaTextoArquivo(nome, t);
}

void TFrMensMontaSql::SalvarClick() {
  const QString nome = dialogos().arquivoParaSalvar(QStringLiteral("Salvar"), QString(), QString());
  if (!nome.isEmpty()) Salva(nome);
  // Focus returns to the close button whether or not a file was saved.
  BitBtn1->setFocus();
}

void MostraErroMontaSql(const QString& mensagem, const QStringList& linhas) {
  if (FrMensMontaSql && dynamic_cast<DialogosJanelas*>(&dialogos())) FrMensMontaSql->Execute(mensagem, linhas);
  else dialogos().mostraErroSql(mensagem, linhas);
}
