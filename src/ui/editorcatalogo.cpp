/*
 * Builds and drives the edit panel of one catalogue level, with all state kept in a
 * PainelCatalogo. MontaPainelCatalogo creates the box, the edits and the buttons once.
 * OperacaoPainelCatalogo then sets the pending operation and its captions and calls
 * EditaDadosPainelCatalogo, which fills the edits and stores the key of the grid's current row.
 * ConfirmaPainelCatalogo validates, asks the user and runs the operation on that stored key, and
 * FechaPainelCatalogo hides the box. The operations are 1 new, 2 change, 3 delete and 4 look, and
 * p.operacao and p.chave carry the state from filling to confirming.
 */
#include "ui/editorcatalogo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/rotinasgerais.h"
#include "ui/grade.h"
#include "ui/painelrolavel.h"

namespace {

const std::vector<ColunaCatalogo>& colunasDe(const PainelCatalogo& p) { return p.catalogo->niveis[p.nivel].colunas; }

// An index past the level's columns counts as display-only, so an extra field's edit is disabled
// and colunas is never read out of range.
bool somenteExibe(const PainelCatalogo& p, int indice) {
  const auto& colunas = colunasDe(p);
  return indice >= int(colunas.size()) || colunas[size_t(indice)].somenteExibe();
}

// A masked date edit gives its text with the blanks of the mask, as the date conversion expects.
QString textoDoEdit(const QLineEdit* e) { return e->inputMask().isEmpty() ? e->text() : e->displayText(); }

}  // namespace

QWidget* MontaPainelCatalogo(QWidget* pagina, PainelCatalogo& p, const char* nomePainel, const char* nomeRotulo,
                             const char* nomeConfirma, const char* nomeCancela, const std::vector<CampoPainel>& campos,
                             const QString& textoConfirma, const QString& textoCancela) {
  auto* painel = new QGroupBox(QStringLiteral(" EDITA DADOS "), pagina);
  painel->setObjectName(QString::fromLatin1(nomePainel));
  p.painel = painel;
  auto* pl = new QVBoxLayout(painel);
  // The operation and its buttons over the fields, in view however little room the panel has.
  auto* cabeca = new QHBoxLayout;
  p.rotuloOperacao = new QLabel(QStringLiteral("OPERAÇÃO"), painel);
  p.rotuloOperacao->setObjectName(QString::fromLatin1(nomeRotulo));
  QFont negrito = p.rotuloOperacao->font();
  negrito.setBold(true);
  // For example, a 9-point label becomes 11.25 points.
  negrito.setPointSizeF(negrito.pointSizeF() * 1.25);
  p.rotuloOperacao->setFont(negrito);
  cabeca->addWidget(p.rotuloOperacao);
  pl->addLayout(cabeca);
  // The fields two by two, so that the panel leaves the grid more rows.
  auto* form = new QGridLayout;
  form->setColumnStretch(1, 1);
  form->setColumnStretch(3, 1);
  p.edits.clear();
  p.legendas.clear();
  for (int i = 0; i < int(campos.size()); ++i) {
    auto* e = new QLineEdit(painel);
    e->setObjectName(QString::fromLatin1(campos[size_t(i)].nome));
    p.edits << e;
    p.legendas << (campos[size_t(i)].rotulo ? QString::fromUtf8(campos[size_t(i)].rotulo) : QString());
    if (somenteExibe(p, i)) e->setEnabled(false);
    // Field i goes to row i/2, with its label in column (i%2)*2 and its edit one column to the
    // right. For example, field 3 lands on row 1, label in column 2, edit in column 3. The stretch
    // on columns 1 and 3 widens only the edits.
    const int linha = i / 2, coluna = (i % 2) * 2;
    if (campos[size_t(i)].rotulo) {
      auto* rotulo = new QLabel(QString::fromUtf8(campos[size_t(i)].rotulo), painel);
      rotulo->setBuddy(e);
      form->addWidget(rotulo, linha, coluna);
    }
    form->addWidget(e, linha, coluna + 1);
  }
  pl->addLayout(form);
  // Created after the fields, so that Tab goes through the fields first.
  p.confirma = new QPushButton(textoConfirma, painel);
  p.confirma->setObjectName(QString::fromLatin1(nomeConfirma));
  p.cancela = new QPushButton(textoCancela, painel);
  p.cancela->setObjectName(QString::fromLatin1(nomeCancela));
  cabeca->addSpacing(24);
  cabeca->addWidget(p.confirma);
  cabeca->addWidget(p.cancela);
  cabeca->addStretch();
  // Esc presses the cancel button of the panel in view, before the page's "&Retornar".
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), p.cancela);
  QObject::connect(esc, &QShortcut::activated, p.cancela, &QPushButton::click);
  // The box stays hidden until the filling step of the first operation shows it.
  painel->hide();
  return PainelRolavel(painel);
}

void OperacaoPainelCatalogo(PainelCatalogo& p, int operacao) {
  p.operacao = operacao;
  const TextosOperacaoCatalogo t = TextosOperacao(operacao);
  p.confirma->setText(t.confirma);
  // Only "new" can use the module's own label, and only when one was set.
  p.rotuloOperacao->setText(operacao == 1 && !p.rotuloNovo.isEmpty() ? p.rotuloNovo : t.rotulo);
  const QString& cancela = operacao == 4 ? p.cancelaConsulta : p.cancelaEdicao;
  // An empty caption leaves the button with whatever text it already has.
  if (!cancela.isEmpty()) p.cancela->setText(cancela);
  EditaDadosPainelCatalogo(p);
}

void EditaDadosPainelCatalogo(PainelCatalogo& p) {
  const int total = int(p.edits.size());
  for (int i = 0; i < total; ++i)
    if (!somenteExibe(p, i)) p.edits[i]->setReadOnly(false);
  p.confirma->show();
  // The key is cleared first, so "new" confirms with an empty key, and a fill that stops at an
  // empty grid leaves no stale key.
  p.chave.clear();
  if (p.operacao == 1) {
    for (QLineEdit* e : p.edits) e->clear();
    // edits[1] is the field after CODIGO. It gets the parent's CODIGO from the grid above, and
    // only when there is such a grid and at least two edits.
    if (p.gradeAcima && total > 1) p.edits[1]->setText(TextoDaLinhaAtual(p.gradeAcima, QStringLiteral("CODIGO")));
    p.painel->show();
    p.edits[p.primeiroEdit]->setFocus();
    return;
  }
  ValidaOperacaoEdicao(*p.catalogo, p.nivel, p.operacao);
  const QString codigo = TextoDaLinhaAtual(p.grade, QStringLiteral("CODIGO"));
  // With no current row the panel is not shown and p.chave stays empty.
  if (codigo.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("tabela vazia ou nenhum registro selecionado"));
    return;
  }
  p.chave = codigo;
  const auto& colunas = colunasDe(p);
  // Edits are matched to columns by position and stop at whichever list is shorter.
  for (int i = 0; i < total && i < int(colunas.size()); ++i)
    p.edits[i]->setText(TextoDaLinhaAtual(p.grade, colunas[size_t(i)].nome));
  p.painel->show();
  if (p.operacao == 2) p.edits[p.primeiroEdit]->setFocus();
  // EXCLUI and VER show the row as it is: nothing to type.
  if (p.operacao == 3 || p.operacao == 4) {
    for (QLineEdit* e : p.edits) e->setReadOnly(true);
    // "Look" hides the confirm button; "delete" keeps it and gives it the focus.
    p.confirma->setVisible(p.operacao == 3);
    if (p.operacao == 3) p.confirma->setFocus();
  }
}

bool ConfirmaPainelCatalogo(TdmdbMovra& dm, PainelCatalogo& p) {
  QStringList textos;
  // Masked edits give their display text here, so the date conversion receives the mask's blanks.
  for (const QLineEdit* e : p.edits) textos << textoDoEdit(e);
  // Only "new" and "change" are checked; "delete" goes straight to the question.
  if (p.operacao == 1 || p.operacao == 2) {
    const RecusaCatalogo recusa = RecusaPainelCatalogo(*p.catalogo, p.nivel, textos, p.legendas);
    if (recusa.coluna >= 0) {
      dialogos().mostraMensagem(recusa.mensagem);
      // The refused column may have no edit, in which case the focus stays where it is.
      if (recusa.coluna < p.edits.size()) p.edits[recusa.coluna]->setFocus();
      return false;
    }
  }
  // The question repeats the label that OperacaoPainelCatalogo set, so it names the pending
  // operation.
  if (!PerguntaSimNao(QStringLiteral("você está propondo uma ") + p.rotuloOperacao->text() +
                      QStringLiteral(". Confirma esta operação"))) {
    FechaPainelCatalogo(p);
    return false;
  }
  // The operation uses p.chave from the filling step, not the row the grid shows now.
  ConfirmaOperacaoCatalogo(dm, *p.catalogo, p.nivel, p.operacao, p.chave, textos);
  return true;
}

void FechaPainelCatalogo(PainelCatalogo& p) {
  p.painel->hide();
  p.grade->setFocus();  // back to the list the panel came from
}
