#pragma once
// What the import pages of the module windows share: the checks of the path before an import,
// and the deletion of the import chosen in the list of imports.

#include <QString>
#include <functional>

class QTableView;
class QWidget;

// The file to import: an empty path ("arquivo origem não definido") and a path where no file is
// ("arquivo <path> não encontrado") are said, and refused.
bool ArquivoParaImportar(const QString& caminho);

// The texts of a module's deletion of an import: the question, to which the code is appended (the
// box adds the "?"), and the message at its end.
struct TextosExclusao {
  QString pergunta = QStringLiteral("exclui a importação código ");
  QString concluida = QStringLiteral("Ok. exclusão concluída");
};

// Deletes the import in the current row of lista. With no row (an empty list) the user is told so
// and nothing is asked. On No to the question (textos.pergunta followed by the code) nothing
// changes, codImporta included. On Yes the code goes into codImporta, exclui runs as long work of
// janela (with the call that lets the windows repaint, for after each table), then depois (the
// list read again), and textos.concluida is shown. Returns whether the import was deleted.
bool ExcluiImportacaoDaLista(QWidget* janela, QTableView* lista, QString& codImporta,
                             const std::function<void(int, const std::function<void()>&)>& exclui,
                             const std::function<void()>& depois, const TextosExclusao& textos = {});
