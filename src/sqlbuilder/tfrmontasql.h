#pragma once
// The SQL query builder and database console window. It works on its own connection to the
// database file its caller names (ConexaoMontaSql), opened by Execute and closed when the window
// closes. Its pages (PageControl4, no tabs) are reached by buttons: the query wizard, the generic
// console with its three editors, the batch page, the table viewer, the union text, the catalogue
// browser, the field search, and the C++ and PHP text pages. The work behind the pages lives in
// the plain classes of this folder; the window reads its controls and calls them.

#include <QStringList>
#include <array>

#include "sqlbuilder/classesql.h"
#include "sqlbuilder/conexaomontasql.h"
#include "sqlbuilder/geradoresmontasql.h"
#include "ui/janelamodulo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;

class TFrMontaSql : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrMontaSql(QWidget* parent = nullptr);
  ~TFrMontaSql() override;
  // Refuses incomplete connection values; connects (creating what is missing), shows the window
  // modally and disconnects when it closes.
  int Execute() override;
  // What Execute does before and after showing the window (tests drive the window between them).
  void PreparaExecucao();
  void FinalizaExecucao();

  ConexaoMontaSql Conexao;
  TInfConsulta InfConsulta;
  int VoltaPrepTextoCpp = 0;
  int GenericoExportaCpp = 0;
  int PaginaGenericoAnterior = 0;
  DataSource* DsConsultaMontada = nullptr;

  // Frame.
  QLabel* Label8;
  QLabel* StatusBar1Painel0;
  QLabel* StatusBar1Painel1;
  QStackedWidget* PageControl4;

  // Wizard, page 0 (also the hub).
  QListWidget* CheckListBox1;
  QCheckBox* CheckBox1;
  QListWidget* ListBox5;
  QListWidget* ListBox6;
  // Page 1.
  QLineEdit* Edit3;
  QListWidget *ListBox8, *ListBox10, *ListBox9;
  QComboBox *RadioGroup1, *RadioGroup2, *RadioGroup3;
  QComboBox *ComboBox6, *ComboBox7, *ComboBox8, *ComboBox9, *ComboBox10;
  // Page 2.
  QListWidget *CheckListBox2, *ListBox7, *ListBox11;
  QComboBox *RadioGroup4, *ComboBox16;
  QLineEdit* Edit1;
  // Page 3.
  QCheckBox *CheckBox6, *CheckBox2;
  QListWidget *ListBox13, *ListBox12;
  QComboBox* ComboBox12;
  QLineEdit *Edit4, *Edit5;
  // Page 4 to 6.
  QTableWidget* ValueListEditor1;
  QPlainTextEdit* Memo4;
  QComboBox* ComboBox3;
  QTableView* DBGrid3;

  // Console.
  QTabWidget* PageControlGen;
  std::array<QTabWidget*, 3> PageControlGenN{};
  std::array<QTabWidget*, 3> PageControlTabGenN{};
  std::array<QPlainTextEdit*, 3> MemoGen{};
  std::array<QListWidget*, 3> ListaTabelasGen{};
  std::array<QListWidget*, 3> ListaCamposGen{};
  std::array<QCheckBox*, 3> SistemaGen{};
  std::array<QTableView*, 3> GradeGen{};
  QPlainTextEdit* Memo6;
  QLineEdit *Edit8, *Edit9, *Edit10;
  // Generators and table drop.
  QListWidget* ListaGeneratorsGen;
  QLabel *LbNomeGen, *LbNomeTab;
  QLineEdit *EditValorGenerator, *EditUltimoRegistro, *EditNovoValor;
  QListWidget* ListaTabelasApaga;
  QPlainTextEdit* MemoApaga;
  int AbaApaga = 0;
  // Table-name locator.
  QListWidget* ListBox21;
  QPlainTextEdit* Memo10;
  QLineEdit* Edit21;
  QLabel* Label36;
  // Batch, viewer, union.
  QPlainTextEdit* Memo5;
  QCheckBox* CheckBoxWordWrap;
  QLabel* Label4;
  QTableView* DBGrid1;
  QPlainTextEdit* Memo7;
  // Catalogue.
  QStackedWidget* PageControlTab6;
  QCheckBox* CheckBoxSelecionaveis;
  QListWidget *ListBox16, *ListBox23, *ListBox17, *ListBox20;
  QPlainTextEdit *Memo9, *Memo8, *DBMemo1, *DBMemo2, *DBMemo3;
  QTableView *DBGrid6, *DBGrid7, *DBGrid8, *DBGrid10, *DBGrid11, *DBGridTriggers, *DBGridGenerators;
  QComboBox* RadioGroupView;
  QCheckBox* CheckBoxDoUsuario;
  QStackedWidget* PaginasTriggers;
  QLabel *LbTrigger, *LbTabelaTrigger;
  // Field search.
  QPlainTextEdit* Memo13;
  QCheckBox* CheckBoxIncluiFdb;
  QLineEdit *EditLocalizaCampo, *EditLocalizaTabela;
  QTableView* DBGridLocaliza;
  // C++ text page and preserved variables.
  std::array<QLineEdit*, 5> EditsCpp{};  // Edit16 … Edit20
  QStackedWidget* PageControlTab31;
  QPlainTextEdit *Memo14, *Memo15, *Memo16, *Memo18;
  QLineEdit* Edit22;
  std::array<QLabel*, 5> LabelsPreserva{};  // Label31 … Label35
  QTabWidget* PageControlTab31_5;
  QTableView *DBGrid17, *DBGrid18;
  // PHP pages.
  QTabWidget* PageControl13;
  QCheckBox *CheckBox9, *CheckBox10, *CheckBox11, *CheckBox12, *CheckBox13, *CheckBox18, *CheckBox17, *CheckBox15,
      *CheckBox16;
  QLineEdit *Edit13, *Edit14, *Edit15, *Edit25, *Edit26, *Edit28;
  QListWidget* ListBox18;
  QComboBox *ComboBox14, *ComboBox15, *ComboBox17;
  QTableWidget *StringGrid2, *StringGrid3;
  QWidget *PainelDetalhes, *PainelEdicao;
  QPlainTextEdit* Memo11;

  // Operations the pages share.
  void PegaNomesTabelas(QStringList& lista);
  void ReiniciaConsulta();
  // One line per table of the query: its alias letter, " = ", its name.
  void ListaApelidosTabelas(QStringList& lista) const;
  DataSource* ExecutaTextoSql();
  void ListaTabelasGenerico(int editor);
  void LiberaGrade(QTableView* grade);
  void LigaGradeLimitada(QTableView* grade, DataSource* ds, int largura);
  QStringList LinhasMemo(QPlainTextEdit* memo) const;
  OpcoesPhp LeOpcoesPhpTela() const;
  void MostraOpcoesPhp(const OpcoesPhp& o);
  void PreparaCamposPhp();
  void ExibeGenerators(const QString& ordem);
  void ExibeGruposPreservados(const QString& ordem);
  void ExibeVariaveisGrupo(const QString& ordem);
  void MostraPaginaCpp(const QString& texto, int volta, bool primeiraPagina = true);

 public slots:
  // Hub and wizard.
  void BitBtn1Click();
  void CheckBox1Click();
  void CheckListBox1Click(QListWidgetItem* item);
  void CheckListBox1ClickCheck();
  void CheckListBox1ClickCheck(QListWidgetItem* item);
  void CheckListBox1DblClick();
  void BitBtn11Click();
  void BitBtn12Click();
  void Button19Click();
  void Button20Click();
  void BbProximo1Click();
  void ListBox8Click();
  void ComboBox6Change();
  void ComboBox9Change();
  void BbNovoJoinClick();
  void BbAlteraJoinClick();
  void BbExcluiJoinClick();
  void BbProximo2Click();
  void CheckListBox2ClickCheck();
  void Button10Click();
  void Button11Click();
  void Button12Click();
  void BitBtn13Click();
  void BitBtn14Click();
  void IncluirOrderByClick();
  void ExcluirOrderByClick();
  void Edit1Enter();
  void BbProximo3Click();
  void BbNovoWhereClick();
  void BbAlteraWhereClick();
  void BbExcluiWhereClick();
  void BbProximo4Click();
  void BbProximo5Click();
  void SalvarComandoClick();
  void LerComandoClick();
  void ExecutarConsultaClick();
  void ExportaCppClick();
  void ExportaPhpClick();
  void BitBtn22Click();
  void ExibeApelidosTabelas();
  void ExportaTxtResultadoClick();
  void ExportaHtmlResultadoClick();
  // Console, batch, viewer, union.
  void Button2Click();
  void Button14Click();
  void Button15Click();
  void FiltraNomesClick();
  void Button93Click();
  // Catalogue.
  void MostraProceduresClick();
  void ListBox16DblClick();
  void MostraViewsClick();
  void ListBox17DblClick();
  void MostraTriggersClick();
  void GradeTriggersDblClick();
  // Generators and drop.
  void MostraGeneratorsClick();
  void ListaGeneratorsDblClick();
  void CriaGeneratorClick();
  void AtualizaGeneratorClick();
  void SqlApagaClick();
  // Field search.
  void Button81Click();
  void Button82Click();
  // C++ page and variable groups.
  void Button83Click();
  void BitBtn72Click();
  void Button84Click();
  void Button23Click();
  void Button86Click();
  void Button89Click();
  void Button87Click();
  void Button90Click();
  void Button97Click();
  void Button98Click();
  void Button101Click();
  void Button102Click();
  // PHP pages.
  void BitBtn23Click();
  void BitBtn21Click();
  void BitBtn50Click();
  void BitBtn28Click();

 private:
  void criaPaginasAssistente();
  void criaConsole();
  void criaPaginasFerramentas();
  void criaPaginaCpp();
  void criaPaginasPhp();
  // Up (-1) or down (+1) of the chosen table on the first page.
  void moveTabelaEscolhida(int passo);
  int indiceTabelaSubordinada() const;
  TItemJoin leCondicaoJoin(bool& preenchido);
  void listaJoin(int i);
  void ligaEditor(int n);
  void mostraPagina(QWidget* pagina);
  void abrePaginaCampos();
  QStringList nomesVariaveis() const;
  // The table whose box a click just checked or unchecked, until that click ends.
  QListWidgetItem* marcadaNoClique_ = nullptr;
};

extern TFrMontaSql* FrMontaSql;

// Hands the data module's connection values and the program's caption to the SQL builder
// (VarDbMontaSql) and opens it.
void AbreMontaSql();
