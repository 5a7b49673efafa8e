#pragma once
// What the import pages of the module windows share: the checks of the path before an import,
// and the deletion of the import chosen in the list of imports.

#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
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
// changes, codImporta included. On Yes exclui runs as long work of janela (with the call that lets
// the windows repaint, for after each table), then the code goes into codImporta, depois runs (the
// list read again), and textos.concluida is shown. A deletion refused (ImportacaoRecusada: another
// program is writing that import now) goes to the caller's boundary, which shows it, with nothing
// changed. Returns whether the import was deleted.
bool ExcluiImportacaoDaLista(QWidget* janela, QTableView* lista, QString& codImporta,
                             const std::function<void(int, const std::function<void()>&)>& exclui,
                             const std::function<void()>& depois, const TextosExclusao& textos = {});

// The group " DEFINIR ARQUIVO A IMPORTAR " of an import page: the path, "Definir", "Importar" and
// the line counter after "LINHAS LIDAS: ", under the object names given.
struct GrupoImportacao {
  QGroupBox* grupo;
  QLineEdit* caminho;
  QPushButton* definir;
  QPushButton* importar;
  QLabel* contagem;
};
GrupoImportacao CriaGrupoImportacao(QWidget* pai, const char* nomeGrupo, const char* nomeCaminho,
                                    const char* nomeDefinir, const char* nomeImportar, const char* nomeContagem);
// "Definir": the file dialog (titulo), starting in the folder of the path shown (its own default
// when there is none); the file chosen replaces the path.
void DefineArquivoParaImportar(QLineEdit* caminho, const QString& titulo);

// ExcluiImportacaoDaLista with a progress bar, shown while the import's tables are emptied: exclui
// gets the import's code and the call that moves the bar (tables emptied, their total).
bool ExcluiImportacaoComBarra(QWidget* janela, QTableView* lista, QProgressBar* barra, QString& codImporta,
                              const std::function<void(int, const std::function<void(int, int)>&)>& exclui,
                              const std::function<void()>& depois, const TextosExclusao& textos = {});
