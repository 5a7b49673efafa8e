#pragma once
// The edit panel of a layout catalogue's level, as every module's catalogue pages use it: a box
// " EDITA DADOS " hidden until an operation button fills it (new, change, delete, look), one edit
// per column of the level, and a confirm step that acts on the key of the row the panel was
// filled from, whatever row the grid shows by then. The statements are those of
// core/catalogolayout.h.

#include <QList>
#include <QStringList>
#include <QString>
#include <vector>

#include "core/catalogolayout.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TdmdbMovra;

struct PainelCatalogo {
  const CatalogoLayout* catalogo = nullptr;
  int nivel = 0;
  QTableView* grade = nullptr;
  QTableView* gradeAcima = nullptr;  // null for the versions
  QGroupBox* painel = nullptr;
  QLabel* rotuloOperacao = nullptr;
  QPushButton* confirma = nullptr;
  QPushButton* cancela = nullptr;
  QList<QLineEdit*> edits;  // in column order, CODIGO first
  QStringList legendas;     // the caption beside each edit (empty: none)
  int primeiroEdit = 1;     // the edit focused at "new" and "change"
  int operacao = 0;         // the pending operation: 1 to 4, 0 before the first
  QString chave;            // the key of the row the panel was filled from
  // A module's own wording, where it differs from the shared one: the operation label of "new"
  // (empty: "ADICIONA DADOS"), and the cancel button's caption while adding, changing or
  // deleting and while looking (empty: the caption it was built with).
  QString rotuloNovo, cancelaEdicao, cancelaConsulta;
};

// One edit of the panel: its object name and its caption (null: none).
struct CampoPainel {
  const char* nome;
  const char* rotulo;
};

// Builds the panel of p's level on pagina: the box, its operation label, its confirm and cancel
// buttons (Esc presses the cancel button while the box is in view) and one edit per field, two
// per row; the keys and CONTROLE are shown, never typed. Returns what goes into the page's layout
// (the box inside a scroll area that takes its room from the grid).
QWidget* MontaPainelCatalogo(QWidget* pagina, PainelCatalogo& p, const char* nomePainel, const char* nomeRotulo,
                             const char* nomeConfirma, const char* nomeCancela, const std::vector<CampoPainel>& campos,
                             const QString& textoConfirma = QStringLiteral("&Confirma"),
                             const QString& textoCancela = QStringLiteral("Ca&ncela"));

// An operation button: the pending operation, the captions, then the filling step.
void OperacaoPainelCatalogo(PainelCatalogo& p, int operacao);
// The filling step: "new" empties the edits (the parent's key from the grid above); the others
// fill them from the grid's current row and keep its key, or say "tabela vazia ou nenhum
// registro selecionado" when the grid has none. "Look" and "delete" leave the edits read-only.
void EditaDadosPainelCatalogo(PainelCatalogo& p);
// The confirm step: for "new" and "change", a field that the table requires and the panel
// leaves empty is asked for, and a text that is not a value of its field's kind or does not fit
// its column is refused, naming the field by its caption (the panel stays open on its edit,
// nothing is asked of the user or of the database); then the question, then the operation on
// the loaded key. False when nothing ran (a field asked for or refused, or the user answered No,
// which hides the panel); true when the operation ran or its guard refused it: the caller
// reopens the level, then hides the panel. A failure throws with the panel open.
bool ConfirmaPainelCatalogo(TdmdbMovra& dm, PainelCatalogo& p);
// Hides the panel and gives the focus back to the grid.
void FechaPainelCatalogo(PainelCatalogo& p);
