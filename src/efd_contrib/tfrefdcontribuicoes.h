#pragma once
// The EFD Contribuições window: the start page, the import of a file with its line counter, the
// list of imports with the choice of the one the consultations use, and the deletion of an import.
// Esc closes the window from any page.

#include <QString>
#include <functional>
#include <vector>

#include "ui/editorcatalogo.h"
#include "ui/janelamodulo.h"
#include "ui/navegadortabelas.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

class TFrEfdContribuicoes : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrEfdContribuicoes(QWidget* parent = nullptr);
  ~TFrEfdContribuicoes() override;

  // Binds the imports list (DBGrid17) and shows it.
  void ExibeEfdContribImportadas(const QString& ordem);

  // The import being loaded or consulted: set by an import (also one that stopped) and by the
  // choice of an import in the list.
  QString CodImpEfd;
  // What the last import left: the lines read and whether it ended complete.
  qint64 NumLinhaTxt = 0;

  // Start page.
  QWidget* TabSheet1;
  QPushButton *BitBtn1, *Button29, *Button34;
  // Import page.
  QWidget* TabSheetImporta;
  QLineEdit* EditArquivo;
  QPushButton *ButtonDefinir, *ButtonImportar, *BitBtnRetornaImporta;
  QLabel* LabelLinhasLidas;
  // Imports list and the chosen import.
  QWidget *TabSheet9, *TabSheet9_1, *TabSheet9_2;
  QStackedWidget* PageControlTab9;
  QPushButton *BitBtn27, *BitBtn26, *ButtonExcluiImportacao;
  QProgressBar* ProgressBarExclusao;
  QTableView* DBGrid17;
  QLabel *Label71, *Label72, *Label73, *Label74, *Label75, *Label76, *Label77;

 public slots:
  void Button29Click();  // "IMPORTA EFD-CONTRIBUIÇÕES"
  void ButtonDefinirClick();
  void ButtonImportarClick();
  void BitBtnRetornaImportaClick();
  void Button34Click();  // "CONSULTAS EFD-CONTRIB IMPORTADAS"
  void DBGrid17DblClick();
  void BitBtn26Click();
  void BitBtn27Click();
  void ButtonExcluiImportacaoClick();  // "EXCLUI IMPORTAÇÃO"

 public slots:
  // The declarant window with the 0000, 0100 and 0110 registers of the chosen import (the menu's
  // button and the one on each consultation page).
  void Button35Click();

 private:
  void mostra(QWidget* pagina, QWidget* paginaInterna = nullptr);
  // The consultation pages and the menu that opens them (tfrefdcontribuicoes_consultas.cpp).
  using LigaMenu = std::function<void(const char*, std::function<void()>)>;
  void criaPaginasConsultas();
  // The layout catalogue's four levels (tfrefdcontribuicoes_catalogo.cpp).
  void criaPaginasCatalogo();
  // "VER TABELAS EFD-CONTRIBUIÇÕES": the module's tables in the list of the tables page.
  void Button2Click();
  QWidget* TabSheet3 = nullptr;
  NavegadorTabelas TodasAsTabelas;
  void abreNivelCatalogo(int n);
  void exportaVersao();
  void carregaNivel(int n);
  PainelCatalogo PaineisCatalogo[4];
  PainelCatalogo PainelTabsAux;  // the auxiliary code tables' catalogue
  void criaListagens(const LigaMenu& menuLiga);
  void criaDocumentos(const LigaMenu& menuLiga);
  void criaLinhas(const LigaMenu& menuLiga);
  void criaNaturezasELevantamento(const LigaMenu& menuLiga);
  QVBoxLayout* paginaConsulta(QWidget* pagina, const char* retornar, const char* declarante, const char* titulo,
                              const QString& texto);
  // The page's «Retornar»: its grids give their queries back and the texts computed from them
  // (sums) are cleared, then the page it was reached from is shown.
  void ligaRetorno(QPushButton* botao, std::vector<QTableView*> grades, QWidget* pagina, QWidget* interna = nullptr,
                   std::vector<QLabel*> textos = {});
  // Shows a page and, inside it, one of its inner pages or tabs.
  void mostraPagina(QWidget* pagina, QWidget* interna = nullptr);
  // Says so when no import is chosen.
  bool importacaoEscolhida();
};

extern TFrEfdContribuicoes* FrEfdContribuicoes;
