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

// Deletes the import in the current row of lista, whose CODIGO goes into codImporta. With no row
// (an empty list) the user is told so and nothing is asked. On Yes to "exclui a importação código
// N?", exclui runs as long work of janela (with the call that lets the windows repaint, for after
// each table), then depois (the list read again), and "Ok. exclusão concluída" is shown. Returns
// whether the import was deleted.
bool ExcluiImportacaoDaLista(QWidget* janela, QTableView* lista, QString& codImporta,
                             const std::function<void(int, const std::function<void()>&)>& exclui,
                             const std::function<void()>& depois);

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
                              const std::function<void()>& depois);
