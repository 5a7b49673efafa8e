// The builder window's console (three free SQL editors, the generators and table-drop tabs, the
// table-name locator), the batch page, the table viewer, the union text, the catalogue browser
// and the field search.
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableView>

#include "core/dialogos.h"
#include "core/exporta.h"
#include "core/pastas.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "sqlbuilder/componentesmontasql.h"
#include "sqlbuilder/tfrmontasql.h"
#include "ui/exportacsvgrade.h"
#include "ui/grade.h"
#include "ui/textoarquivo.h"

using namespace montasql;

namespace {

// Fills one number into an object-name pattern and returns Latin-1 bytes, because the widget
// helpers take const char*. For example, nome("TabSheetGen%1", 2) gives "TabSheetGen2". Callers
// pass constData() of the returned temporary, which lives until the end of the full call
// expression.
QByteArray nome(const char* formato, int n) { return QString::fromLatin1(formato).arg(n).toLatin1(); }

// Qt file-dialog filter, with entries separated by ";;". The three editors' Save and Read buttons
// share it, and so do the batch page's Le and Salva buttons.
const QString kFiltroEditor = QStringLiteral("arquivos txt (*.txt *.prn);;arquivos sql (*.sql);;todos os arquivos (*)");

// A memo that shows one column of a grid's current row, following the grid's cursor.
void mostraCampoDaGrade(QPlainTextEdit* memo, QTableView* grade, const QString& campo) {
  // The memo's whole text is replaced by the value of column campo in the grid's current row.
  memo->setPlainText(TextoDaLinhaAtual(grade, campo));
}

// The column name is passed as a function and read on every cursor move, so a later change of the
// chosen column takes effect without reconnecting. A grid without a selection model gets no
// connection. The memo is the receiver context, so the connection ends when the memo is destroyed.
void acompanhaCursor(QPlainTextEdit* memo, QTableView* grade, const std::function<QString()>& campo) {
  if (!grade->selectionModel()) return;
  QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, memo,
                   [memo, grade, campo] { mostraCampoDaGrade(memo, grade, campo()); });
}

// Adds the name to the memo as its last line, or removes the memo's line equal to it (letter case
// ignored): repeated picks build and edit a column list.
void alternaNome(QListWidget* lista, QPlainTextEdit* memo) {
  // With no item selected, the user is told and the memo is left untouched.
  if (!lista->currentItem()) {
    dialogos().mostraMensagem(QStringLiteral("nenhum item selecionado"));
    return;
  }
  // Surrounding spaces are dropped so that padded names still match the memo's lines.
  const QString n = lista->currentItem()->text().trimmed();
  // An empty memo must become an empty list. Splitting an empty string would give one empty line,
  // and the first added name would then follow a blank line.
  QStringList linhas = memo->toPlainText().isEmpty() ? QStringList() : memo->toPlainText().split(QLatin1Char('\n'));
  // Only the first matching line is removed. For example, memo "ID\nNOME" with "nome" picked
  // becomes "ID".
  for (int i = 0; i < linhas.size(); ++i)
    if (linhas[i].compare(n, Qt::CaseInsensitive) == 0) {
      linhas.removeAt(i);
      memo->setPlainText(linhas.join(QLatin1Char('\n')));
      return;
    }
  // With no match, the name becomes the new last line. For example, memo "ID" with "VALOR" picked
  // becomes "ID\nVALOR".
  linhas << n;
  memo->setPlainText(linhas.join(QLatin1Char('\n')));
}

}  // namespace

// Builds the TabSheetGen page. Its tabs are created in this order: three editors (indices 0 to 2),
// EXPORTA CPP (3), GENERATORS (4), the hidden APAGA tab (5) and Exporta Nomes (6). Returns to
// index 0 and the saved AbaApaga and PaginaGenericoAnterior indices all rely on this order.
void TFrMontaSql::criaConsole() {
  QWidget* pagina = CriaPagina(PageControl4, "TabSheetGen");
  auto* l = new QVBoxLayout(pagina);
  PageControlGen = Cria<QTabWidget>(pagina, "PageControlGen");
  l->addWidget(PageControlGen, 1);
  // Tab captions are padded with spaces to widen the tabs.
  const QString abas[] = {QStringLiteral("        GENERICO 1        "), QStringLiteral("        GENERICO 2        "),
                          QStringLiteral("          GENERICO 3           ")};
  // These arrays run in parallel and are indexed by editor e. Each must hold exactly three names
  // so that every editor's widgets get distinct object names.
  const char* memos[] = {"Memo1", "Memo2", "Memo3"};
  const char* tabelas[] = {"ListBox1", "ListBox3", "ListBox14"};
  const char* campos[] = {"ListBox2", "ListBox4", "ListBox15"};
  const char* sistema[] = {"CheckBox8", "CheckBox7", "CheckBox14"};
  const char* grades[] = {"DBGrid2", "DBGrid4", "DBGrid5"};
  const char* limpar[] = {"Button1", "Button3", "Button4"};
  const char* salvar[] = {"BitBtn3", "BitBtn31", "BitBtn37"};
  const char* ler[] = {"BitBtn4", "BitBtn32", "BitBtn38"};
  const char* executar[] = {"Executar", "BitBtn33", "BitBtn39"};
  const char* selecionar[] = {"BitBtn24", "BitBtn34", "BitBtn40"};
  const char* retorna[] = {"BitBtn25", "BitBtn25_2", "BitBtn25_3"};
  const char* exportaCpp[] = {"Button17", "Button18", "Button21"};
  const char* localiza[] = {"Button93", "Button94", "Button95"};
  const char* retornar[] = {"BitBtn5", "BitBtn36", "BitBtn54"};
  const char* html[] = {"BitBtn61", "BitBtn59", "BitBtn57"};
  const char* txt[] = {"BitBtn62", "BitBtn60", "BitBtn58"};
  // e is the 0-based array index. n = e + 1 is used in object names and in the 1-based calls
  // SelecionaGenerico(n) and ListaTabelasGenerico(n).
  for (int e = 0; e < 3; ++e) {
    const int n = e + 1;
    QWidget* aba = Cria<QWidget>(PageControlGen, nome("TabSheetGen%1", n).constData());
    PageControlGen->addTab(aba, abas[e]);
    auto* la = new QVBoxLayout(aba);
    PageControlGenN[e] = Cria<QTabWidget>(aba, nome("PageControlGen%1", n).constData());
    la->addWidget(PageControlGenN[e]);
    // "PREPARA COMANDO SQL"
    QWidget* prepara = CriaAba(PageControlGenN[e], nome("TabPrepara%1", n).constData(),
                               QStringLiteral("        PREPARA COMANDO SQL        "));
    auto* lp = new QVBoxLayout(prepara);
    // The lambdas below capture this pointer by value, so each button acts on its own editor's
    // memo.
    MemoGen[e] = Memo(prepara, memos[e]);
    QPlainTextEdit* memo = MemoGen[e];
    // The buttons appear left to right in this order. The returned layout is used again below to
    // insert extra widgets by position.
    auto botoes = LinhaDeBotoes(
        {BotaoAcao(prepara, limpar[e], QStringLiteral("&Limpar"),
                   [memo] {
                     memo->clear();
                     memo->setFocus();
                   }),
         BotaoAcao(prepara, salvar[e], QStringLiteral("&Salvar"),
                   [this, memo] {
                     // A cancelled dialog returns an empty name and nothing is written.
                     const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Salvar"), DiretorioTmp(), kFiltroEditor);
                     if (!f.isEmpty()) GravaLinhasArquivo(f, LinhasMemo(memo));
                   }),
         BotaoAcao(prepara, ler[e], QStringLiteral("&ler"),
                   [memo] {
                     const QString f = dialogos().arquivoParaAbrir(QStringLiteral("Ler"), DiretorioTmp(), kFiltroEditor);
                     if (f.isEmpty()) return;
                     // CRLF becomes LF so that Windows files leave no '\r' at line ends. One
                     // trailing newline is dropped so the memo gets no empty last line. For
                     // example, "SELECT\r\nFROM X\r\n" becomes "SELECT\nFROM X".
                     QString t = LeTextoArquivo(f).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                     if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
                     memo->setPlainText(t);
                   }),
         BotaoAcao(prepara, executar[e], QStringLiteral("Executar"), [this, memo] { Conexao.ExecutaComando(LinhasMemo(memo)); }),
         BotaoAcao(prepara, selecionar[e], QStringLiteral("Selecionar"),
                   [this, e, n, memo] {
                     // When SelecionaGenerico reports failure, the grid is not rebound and the
                     // prepare tab stays in front. On success, the editor's grid is bound to its
                     // own DsQrGenerico[e] with a width limit of 200, and the result tab, which
                     // was added second, is shown.
                     if (!Conexao.SelecionaGenerico(n, LinhasMemo(memo))) return;
                     LigaGradeLimitada(GradeGen[e], Conexao.DsQrGenerico[e], 200);
                     PageControlGenN[e]->setCurrentIndex(1);
                   }),
         BotaoAcao(prepara, retorna[e], QStringLiteral("&Retorna"), [this] { PageControl4->setCurrentIndex(0); }),
         BotaoAcao(prepara, exportaCpp[e], QStringLiteral("Exporta Cpp"),
                   [this, n, memo] { MostraPaginaCpp(memo->toPlainText(), n + 2); }),
         BotaoAcao(prepara, nome("ButtonLote%1", n).constData(), QStringLiteral("Executa Cmd em Lote"),
                   [this, memo] { ExecutaComandoEmLote(Conexao.tr, LinhasMemo(memo)); }),
         BotaoAcao(prepara, nome("ButtonApagaPadrao%1", n).constData(), QStringLiteral("Apaga tabela padrao"),
                   [this] {
                     // Shows the APAGA tab, which is hidden when built, and brings it to the
                     // front. Its table list is reloaded with NomesTabelas(false), the same
                     // argument the editors use when their system-tables box is unchecked.
                     PageControlGen->setTabVisible(AbaApaga, true);
                     PageControlGen->setCurrentIndex(AbaApaga);
                     ListaTabelasApaga->clear();
                     ListaTabelasApaga->addItems(Conexao.NomesTabelas(false));
                   }),
         Botao(prepara, localiza[e], QStringLiteral("Localiza Tabela"), this, &TFrMontaSql::Button93Click)});
    // Only the third editor gets a second "Localiza Tabela" button (Button96), inserted before its
    // last button. Both buttons call Button93Click.
    if (e == 2) botoes->insertWidget(botoes->count() - 1, Botao(prepara, "Button96", QStringLiteral("Localiza Tabela"), this, &TFrMontaSql::Button93Click));
    lp->addLayout(botoes);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(memo, 3);
    // The body gives the memo three shares of the width, and the field list and the tables/system
    // tabs one share each.
    ListaCamposGen[e] = Lista(prepara, campos[e]);
    corpo->addWidget(ListaCamposGen[e], 1);
    PageControlTabGenN[e] = Cria<QTabWidget>(prepara, nome("PageControlTabGen%1", n).constData());
    QWidget* abaTabelas = CriaAba(PageControlTabGenN[e], nome("TabTabelas%1", n).constData(), QStringLiteral("  TABELAS  "));
    auto* lt = new QVBoxLayout(abaTabelas);
    ListaTabelasGen[e] = Lista(abaTabelas, tabelas[e]);
    SistemaGen[e] = Marca(abaTabelas, sistema[e], QStringLiteral("Abrir Com System Tables"));
    lt->addWidget(ListaTabelasGen[e], 1);
    lt->addWidget(SistemaGen[e]);
    QWidget* abaSys = CriaAba(PageControlTabGenN[e], nome("TabSystemRegs%1", n).constData(), QStringLiteral("   SYSTEM REGS     "));
    auto* ls = new QVBoxLayout(abaSys);
    // Each caption gets one button, named SysRegs<n>_<b+1>. The caption is copied into the lambda
    // so the button always writes TextoSystemRegs of its own caption, replacing the memo's text.
    const QStringList captions = CaptionsSystemRegs();
    for (int b = 0; b < captions.size(); ++b) {
      const QString caption = captions[b];
      ls->addWidget(BotaoAcao(abaSys, nome("SysRegs%1_", n).append(QByteArray::number(b + 1)).constData(), caption,
                              [memo, caption] { memo->setPlainText(TextoSystemRegs(caption).join(QLatin1Char('\n'))); }));
    }
    ls->addStretch();
    corpo->addWidget(PageControlTabGenN[e], 1);
    lp->addLayout(corpo, 1);
    // Toggling the box reloads this editor's table list, with or without system tables, according
    // to the new check state.
    connect(SistemaGen[e], &QCheckBox::clicked, this, [this, n] { ExecutaNaFronteira([&] { ListaTabelasGenerico(n); }); });
    QListWidget* listaTabelas = ListaTabelasGen[e];
    QListWidget* listaCampos = ListaCamposGen[e];
    // A click loads the clicked table's fields into this editor's field list. A missing current
    // item or an empty name is ignored. Any error is rethrown as fb::Error. Its prefix names
    // ListBox1Click for all three editors.
    connect(listaTabelas, &QListWidget::itemClicked, this, [this, listaTabelas, listaCampos] {
      ExecutaNaFronteira([&] {
        if (!listaTabelas->currentItem() || listaTabelas->currentItem()->text().isEmpty()) return;
        listaCampos->clear();
        try {
          listaCampos->addItems(Conexao.CamposTabela(listaTabelas->currentItem()->text()));
        } catch (const std::exception& ex) {
          throw fb::Error(QStringLiteral("ERRO TFrMontaSql::ListBox1Click\n") + fb::messageOf(ex));
        }
      });
    });
    // The first double-click on an empty memo writes a "SELECT * FROM" line, then the table name
    // on its own line. For example, double-clicking CLIENTES gives "SELECT * FROM\nCLIENTES".
    // Later double-clicks only append names.
    connect(listaTabelas, &QListWidget::itemDoubleClicked, this, [memo](QListWidgetItem* it) {
      if (memo->toPlainText().isEmpty()) memo->appendPlainText(QStringLiteral("SELECT * FROM"));
      memo->appendPlainText(it->text());
    });
    // A double-clicked field name is appended as a new line. It is not toggled, unlike the
    // catalogue's name lists.
    connect(listaCampos, &QListWidget::itemDoubleClicked, this, [memo](QListWidgetItem* it) { memo->appendPlainText(it->text()); });
    // "RESULTADO DO COMANDO SQL EXECUTADO"
    QWidget* resultado = CriaAba(PageControlGenN[e], nome("TabResultado%1", n).constData(),
                                 QStringLiteral("            RESULTADO DO COMANDO SQL EXECUTADO      "));
    auto* lr = new QVBoxLayout(resultado);
    GradeGen[e] = CriaGrade(resultado, grades[e]);
    // The default export file name, for example "exportadaSql1" for editor 1.
    const QString exportada = QStringLiteral("exportadaSql%1").arg(n);
    // The query pointer is read once, here, so Conexao.QrGenerico[e] must already exist when the
    // console is built. The export lambdas dereference it at click time and export whatever that
    // query then holds.
    fb::Query* dados = Conexao.QrGenerico[e];
    auto* linha = LinhaDeBotoes(
        {BotaoAcao(resultado, retornar[e], QStringLiteral("&Retornar"), [this, e] { PageControlGenN[e]->setCurrentIndex(0); }),
         BotaoAcao(resultado, html[e], QStringLiteral("Exp. HTML"),
                   [dados, exportada, n] {
                     // The date and time are taken when the button is clicked, not when the
                     // console is built.
                     const QString quando = DataAtualTexto() + QStringLiteral(" às ") + HoraAtualTexto();
                     const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Exp. HTML"),
                                                                    DiretorioExportaHtml() + QLatin1Char('/') + exportada + QStringLiteral(".html"),
                                                                    QStringLiteral("arquivos html (*.html *.php);;todos os arquivos (*)"));
                     if (f.isEmpty()) return;
                     // The HTML page title carries the editor number. The subtitle joins the base
                     // name and the timestamp with an HTML line break.
                     ExportaDataSetHtml(f, *dados, QStringLiteral("Consulta SQL generico %1 exportada").arg(n),
                                        QStringLiteral("registros da tabela ") + exportada + QStringLiteral("<br>exportada em ") +
                                            quando + QStringLiteral(" hs"));
                   }),
         BotaoAcao(resultado, txt[e], QStringLiteral("Exp. TXT"),
                   [dados, exportada] {
                     const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Exp. TXT"),
                                                                    DiretorioExportaTxt() + QLatin1Char('/') + exportada + QStringLiteral(".txt"),
                                                                    QStringLiteral("arquivos TXT (*.txt);;todos os arquivos (*)"));
                     if (!f.isEmpty()) ExportaDataSetTxt(f, *dados);
                   }),
         BotaoAcao(resultado, nome("ButtonExcel%1", n).constData(), QStringLiteral("Exporta Excel"),
                   [dados, n] {
                     // The CSV default is ExportaSQLGenerico<n>.csv in the temporary folder.
                     const QString f = dialogos().arquivoParaSalvar(
                         QStringLiteral("Exporta Excel"), DiretorioTmp() + QStringLiteral("/ExportaSQLGenerico%1.csv").arg(n),
                         QStringLiteral("arquivos csv (*.csv);;todos os arquivos (*)"));
                     if (!f.isEmpty()) ExportaDataSetCsv(f, *dados);
                   })});
    // Only the first editor's result tab gets a "Exporta Cpp" button (Button23Click), inserted
    // before its last button, the Excel export.
    if (e == 0) linha->insertWidget(linha->count() - 1, Botao(resultado, "Button23", QStringLiteral("Exporta Cpp"), this, &TFrMontaSql::Button23Click));
    lr->addLayout(linha);
    lr->addWidget(CriaRotulo(resultado, nome("LabelDados%1", n).constData(), QStringLiteral("DADOS DA CONSULTA SQL")));
    lr->addWidget(GradeGen[e], 1);
  }
  // "EXPORTA CPP"
  {
    // EXPORTA CPP tab, index 3. The three edits start with default names.
    QWidget* aba = CriaAba(PageControlGen, "TabSheetGen4", QStringLiteral("       EXPORTA CPP        "));
    auto* la = new QVBoxLayout(aba);
    Edit8 = Edit(aba, "Edit8", QStringLiteral("FrMensSped"));
    Edit9 = Edit(aba, "Edit9", QStringLiteral("dmdbMovra"));
    Edit10 = Edit(aba, "Edit10", QStringLiteral("AbreConsulta"));
    auto* edits = new QHBoxLayout;
    edits->addWidget(Grupo(aba, QStringLiteral(" Form.Mensagens "), Edit8));
    edits->addWidget(Grupo(aba, QStringLiteral(" Mod. Arquivos "), Edit9));
    edits->addWidget(Grupo(aba, QStringLiteral(" Função "), Edit10));
    la->addLayout(edits);
    la->addLayout(LinhaDeBotoes({Botao(aba, "Button84", QStringLiteral("Prepara Texto Classe"), this, &TFrMontaSql::Button84Click),
                                 BotaoAcao(aba, "Button85", QStringLiteral("Prepara Uso Comun"),
                                           [this] { MostraPaginaCpp(Memo6->toPlainText(), 2, false); })}));
    Memo6 = Memo(aba, "Memo6");
    la->addWidget(Memo6, 1);
  }
  // "GENERATORS"
  {
    // GENERATORS tab, index 4. MOSTRA fills the list, and a double-click fills the detail fields
    // on the right.
    QWidget* aba = CriaAba(PageControlGen, "TabSheetGen5", QStringLiteral("    GENERATORS      "));
    auto* la = new QHBoxLayout(aba);
    auto* c1 = new QVBoxLayout;
    c1->addWidget(Botao(aba, "ButtonMostraGen", QStringLiteral("MOSTRA"), this, &TFrMontaSql::MostraGeneratorsClick));
    ListaGeneratorsGen = Lista(aba, "ListBox22");
    c1->addWidget(ListaGeneratorsGen, 1);
    la->addLayout(c1, 1);
    auto* c2 = new QVBoxLayout;
    LbNomeGen = CriaTitulo(aba, "LbNomeGen", QStringLiteral("LbNomeGen"));
    LbNomeTab = CriaTitulo(aba, "LbNomeTab", QStringLiteral("LbNomeTab"));
    c2->addWidget(LbNomeGen);
    c2->addWidget(LbNomeTab);
    EditValorGenerator = Edit(aba, "EditValorGenerator");
    EditUltimoRegistro = Edit(aba, "EditUltimoRegistro");
    EditNovoValor = Edit(aba, "EditNovoValor");
    c2->addWidget(Grupo(aba, QStringLiteral(" Valor atual Generator "), EditValorGenerator));
    c2->addWidget(Botao(aba, "ButtonCriaGen", QStringLiteral("Cria"), this, &TFrMontaSql::CriaGeneratorClick));
    c2->addWidget(Grupo(aba, QStringLiteral(" Ultimo Registro Tabela "), EditUltimoRegistro));
    c2->addWidget(Grupo(aba, QStringLiteral(" Novo Valor para o Generator "), EditNovoValor));
    c2->addWidget(Botao(aba, "ButtonAtualizaGen", QStringLiteral("Atualiza Generator"), this, &TFrMontaSql::AtualizaGeneratorClick));
    c2->addStretch();
    la->addLayout(c2, 1);
    // A double-click on a generator name calls ListaGeneratorsDblClick, connected through
    // LigaNaFronteira.
    LigaNaFronteira(ListaGeneratorsGen, &QListWidget::itemDoubleClicked, this, &TFrMontaSql::ListaGeneratorsDblClick);
  }
  // "APAGA TABELAS, INCLUSIVE PADRÃO" (its tab shows only when an editor opens it)
  {
    QWidget* aba = CriaAba(PageControlGen, "TabSheetApaga", QStringLiteral("APAGA TABELAS, INCLUSIVE PADRÃO"));
    // The tab's index is saved because the editors' "Apaga tabela padrao" buttons were built
    // earlier. They read AbaApaga at click time, after this assignment, to show and select this
    // tab.
    AbaApaga = PageControlGen->indexOf(aba);
    auto* la = new QVBoxLayout(aba);
    la->addWidget(CriaTitulo(aba, "LabelApaga", QStringLiteral("APAGA TABELAS, INCLUSIVE PADRÃO")));
    ListaTabelasApaga = Lista(aba, "ListBoxApaga");
    MemoApaga = Memo(aba, "MemoApaga", true);
    la->addLayout(LinhaDeBotoes(
        {BotaoAcao(aba, "ButtonRecarrega", QStringLiteral("Recarrega Tabelas"),
                   [this] {
                     // The reload uses NomesTabelas(false), the same list the editors' buttons
                     // load.
                     ListaTabelasApaga->clear();
                     ListaTabelasApaga->addItems(Conexao.NomesTabelas(false));
                   }),
         Botao(aba, "Button72", QStringLiteral("SQL Apaga"), this, &TFrMontaSql::SqlApagaClick),
         BotaoAcao(aba, "ButtonLimpaLog", QStringLiteral("Apaga texto abaixo"), [this] { MemoApaga->clear(); }),
         BotaoAcao(aba, "ButtonRetornaApaga", QStringLiteral("&Retorna"), [this] { PageControlGen->setCurrentIndex(0); })}));
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(Grupo(aba, QStringLiteral("tabelas"), ListaTabelasApaga), 1);
    corpo->addWidget(MemoApaga, 2);
    la->addLayout(corpo, 1);
    // The tab stays hidden until an editor's "Apaga tabela padrao" button reveals it.
    PageControlGen->setTabVisible(AbaApaga, false);
  }
  // "Exporta Nomes": the table-name locator.
  {
    // The table-name locator. It filters the table list of editor 1, whichever editor opened it.
    QWidget* aba = CriaAba(PageControlGen, "TabSheetNomes", QStringLiteral("Exporta Nomes"));
    auto* la = new QVBoxLayout(aba);
    la->addWidget(CriaTitulo(aba, "LabelNomes", QStringLiteral("OPERA SOBRE NOMES DE TABELAS")));
    Edit21 = Edit(aba, "Edit21");
    Label36 = CriaRotulo(aba, "Label36");
    auto* busca = LinhaDeBotoes({Botao(aba, "ButtonFiltra", QStringLiteral("Filtra"), this, &TFrMontaSql::FiltraNomesClick),
                                 BotaoAcao(aba, "ButtonDesfiltra", QStringLiteral("DESFiltra"),
                                           [this] {
                                             // DESFiltra refills the list with all of editor 1's
                                             // table names, copies that list into the memo, one
                                             // name per line, and clears the count label.
                                             ListBox21->clear();
                                             ListBox21->addItems([this] {
                                               QStringList r;
                                               for (int i = 0; i < ListaTabelasGen[0]->count(); ++i) r << ListaTabelasGen[0]->item(i)->text();
                                               return r;
                                             }());
                                             Memo10->setPlainText(
                                                 [this] {
                                                   QStringList r;
                                                   for (int i = 0; i < ListBox21->count(); ++i) r << ListBox21->item(i)->text();
                                                   return r;
                                                 }()
                                                     .join(QLatin1Char('\n')));
                                             Label36->clear();
                                           }),
                                 BotaoAcao(aba, "ButtonRetornaNomes", QStringLiteral("&Retorna"),
                                           [this] { PageControlGen->setCurrentIndex(PaginaGenericoAnterior); })});
    // The search field and the count label are placed ahead of the buttons.
    busca->insertWidget(0, Grupo(aba, QStringLiteral(" LOCALIZAR "), Edit21));
    busca->insertWidget(1, Label36);
    la->addLayout(busca);
    auto* corpo = new QHBoxLayout;
    ListBox21 = Lista(aba, "ListBox21");
    Memo10 = Memo(aba, "Memo10");
    corpo->addWidget(ListBox21, 1);
    corpo->addWidget(Memo10, 1);
    la->addLayout(corpo, 1);
    // Pressing Enter in the search field filters, like the Filtra button.
    LigaNaFronteira(Edit21, &QLineEdit::returnPressed, this, &TFrMontaSql::FiltraNomesClick);
  }
}

// editor is 1-based. at() throws std::out_of_range for any value outside 1 to 3.
void TFrMontaSql::ListaTabelasGenerico(int editor) {
  QListWidget* l = ListaTabelasGen.at(editor - 1);
  l->clear();
  // The editor's system-tables box decides whether system tables are listed.
  l->addItems(Conexao.NomesTabelas(SistemaGen.at(editor - 1)->isChecked()));
}

// Opens the console and reloads all three editors' table lists. Each editor is put back on its
// prepare tab and its TABELAS sub-tab.
void TFrMontaSql::Button2Click() {
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheetGen")));
  for (int n = 1; n <= 3; ++n) {
    ListaTabelasGenerico(n);
    PageControlGenN[n - 1]->setCurrentIndex(0);
    PageControlTabGenN[n - 1]->setCurrentIndex(0);
  }
}

void TFrMontaSql::Button93Click() {
  // Saved so that the locator's Retorna returns to the tab that was showing before.
  PaginaGenericoAnterior = PageControlGen->currentIndex();
  Label36->clear();
  QStringList nomes;
  // The names come from editor 1's list as it stands, including system tables if editor 1's box is
  // checked, even when editor 2 or 3 opened the locator.
  for (int i = 0; i < ListaTabelasGen[0]->count(); ++i) nomes << ListaTabelasGen[0]->item(i)->text();
  ListBox21->clear();
  ListBox21->addItems(nomes);
  Memo10->setPlainText(nomes.join(QLatin1Char('\n')));
  Edit21->clear();
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheetGen")));
  PageControlGen->setCurrentWidget(PageControlGen->findChild<QWidget*>(QStringLiteral("TabSheetNomes")));
}

void TFrMontaSql::FiltraNomesClick() {
  // An empty search text only prompts and puts focus on the field. The shown list is not changed.
  if (Edit21->text().isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("Digita acima o texto a localizar"));
    Edit21->setFocus();
    return;
  }
  QStringList achados;
  for (int i = 0; i < ListaTabelasGen[0]->count(); ++i) {
    const QString t = ListaTabelasGen[0]->item(i)->text();
    // The match is a case-insensitive substring test made by upper-casing both sides. For example,
    // "cli" matches both "CLIENTES" and "VENDAS_CLIENTE".
    if (t.toUpper().contains(Edit21->text().toUpper())) achados << t;
  }
  ListBox21->clear();
  ListBox21->addItems(achados);
  // The count label reads, for example, "2 campos" after the two matches above.
  Label36->setText(QString::number(achados.size()) + QStringLiteral(" campos"));
  Memo10->setPlainText(achados.join(QLatin1Char('\n')));
}

// ---- generators and the table drop

void TFrMontaSql::MostraGeneratorsClick() {
  QStringList l;
  // The list's current names are handed in as the starting contents of l. The list is then
  // replaced by whatever l holds after ListaGenerators returns.
  for (int i = 0; i < ListaGeneratorsGen->count(); ++i) l << ListaGeneratorsGen->item(i)->text();
  Conexao.ListaGenerators(true, l);
  ListaGeneratorsGen->clear();
  ListaGeneratorsGen->addItems(l);
}

void TFrMontaSql::ListaGeneratorsDblClick() {
  if (!ListaGeneratorsGen->currentItem()) return;
  const QString gen = ListaGeneratorsGen->currentItem()->text();
  LbNomeGen->setText(gen);
  // The table is derived from the generator's name by NomeTabelaDoGenerator. The highest code in
  // that table is then compared with the generator.
  LbNomeTab->setText(ConexaoMontaSql::NomeTabelaDoGenerator(gen));
  const qint64 v = Conexao.ValorGenerator(gen), m = Conexao.MaxRegCodigoTab(LbNomeTab->text());
  EditValorGenerator->setText(QString::number(v));
  EditUltimoRegistro->setText(QString::number(m));
  // The suggested new value is the larger of the two. For example, a generator at 120 with a
  // highest code of 135 suggests 135 and shows the warning. Equal values show no warning.
  EditNovoValor->setText(QString::number(std::max(v, m)));
  if (v != m) dialogos().mostraMensagem(QStringLiteral("generator precisa ser atualizado"));
}

// Acts on the generator named in LbNomeGen, which a double-click on the list sets, and shows the
// text CriaChaveDoGenerator returns.
void TFrMontaSql::CriaGeneratorClick() { dialogos().mostraMensagem(Conexao.CriaChaveDoGenerator(LbNomeGen->text())); }

void TFrMontaSql::AtualizaGeneratorClick() {
  // An empty new value does nothing. The value is passed as text.
  if (EditNovoValor->text().isEmpty()) return;
  Conexao.AtualizaGenerator(LbNomeGen->text(), EditNovoValor->text());
  // The generator is read back, so the field shows the value the database now holds.
  EditValorGenerator->setText(QString::number(Conexao.ValorGenerator(LbNomeGen->text())));
}

void TFrMontaSql::SqlApagaClick() {
  // Without a selected table the user is told and nothing runs.
  if (!ListaTabelasApaga->currentItem()) {
    dialogos().mostraMensagem(QStringLiteral("Seleciona uma tabela ao lado"));
    return;
  }
  MemoApaga->clear();
  const QString t = ListaTabelasApaga->currentItem()->text();
  // The confirmation shows the table name and the names NomeGenerator and NomeProcedureGenerator
  // derive from it. Answering no leaves everything as it was, apart from the log memo cleared
  // above.
  if (!PerguntaSimNao(QStringLiteral("EXECUTA OS COMANDOS SQL ABAIXO:\n\n") + t + QLatin1Char('\n') + NomeGenerator(t) +
                      QLatin1Char('\n') + NomeProcedureGenerator(t)))
    return;
  QStringList log;
  try {
    // log is filled by reference, so the lines written before a failure are still shown by the
    // catch below.
    Conexao.ApagaTabelaPadrao(t, log);
    MemoApaga->setPlainText(log.join(QLatin1Char('\n')));
    ListaTabelasApaga->clear();
    // After a successful drop, the list is reloaded so the dropped table no longer appears.
    ListaTabelasApaga->addItems(Conexao.NomesTabelas(false));
  } catch (const std::exception& e) {
    MemoApaga->setPlainText(log.join(QLatin1Char('\n')));
    // The message names Button72Click, the object name of the "SQL Apaga" button.
    dialogos().mostraMensagem(QStringLiteral("erro em TFrMontaSql::Button72Click: ") + fb::messageOf(e));
  }
}

// ---- tool pages

void TFrMontaSql::criaPaginasFerramentas() {
  // Builds a "&Retorna" button that goes back to the hub, page 0 of PageControl4. Several tool
  // pages use it.
  auto volta = [this](QWidget* pai, const char* n) {
    return BotaoAcao(pai, n, QStringLiteral("&Retorna"), [this] { PageControl4->setCurrentIndex(0); });
  };
  // The table viewer.
  {
    // The table viewer. Label4's text, set elsewhere, is the title, and it also names the exported
    // file. For example, "CLIENTES" gives Exporta_CLIENTES.csv.
    QWidget* p = CriaPagina(PageControl4, "TabSheet5");
    auto* l = new QVBoxLayout(p);
    Label4 = CriaTitulo(p, "Label4", QString());
    DBGrid1 = CriaGrade(p, "DBGrid1");
    l->addLayout(TituloEBotoes(CriaTitulo(p, "LabelExibe", QStringLiteral("EXIBE TABELA SELECIONADA")),
                               {BotaoAcao(p, "BitBtnRetornaViewer", QStringLiteral("&Retorna"),
                                          [this] {
                                            // The grid is released before leaving, so the viewer
                                            // keeps no data source open on the hub.
                                            LiberaGrade(DBGrid1);
                                            PageControl4->setCurrentIndex(0);
                                          }),
                                BotaoAcao(p, "ButtonExportaPlanilha", QStringLiteral("Exporta Planilha"),
                                          [this] { ExportaCsvDaGrade(DBGrid1, QStringLiteral("Exporta_") + Label4->text() + QStringLiteral(".csv")); })}));
    l->addWidget(Label4);
    l->addWidget(DBGrid1, 1);
  }
  // The catalogue.
  {
    QWidget* p = CriaPagina(PageControl4, "TabSheet6");
    auto* l = new QVBoxLayout(p);
    l->addWidget(CriaTitulo(p, "LabelRdb", QStringLiteral("TABELAS RDB$")));
    // Catalogue pages in creation order: 0 menu, 1 procedures, 2 views, 3 triggers, 4 generators.
    // The menu buttons and ExibeGenerators depend on these indices.
    PageControlTab6 = Cria<QStackedWidget>(p, "PageControlTab6");
    l->addWidget(PageControlTab6, 1);
    // Shared by the procedures and views Retorna buttons to go back to the catalogue menu.
    auto menu = [this] { PageControlTab6->setCurrentIndex(0); };
    QWidget* m = CriaPagina(PageControlTab6, "TabSheet6_1");
    auto* lm = new QVBoxLayout(m);
    lm->addLayout(LinhaDeBotoes({BotaoAcao(m, "ButtonProcedures", QStringLiteral("Procedures"), [this] { PageControlTab6->setCurrentIndex(1); }),
                                 BotaoAcao(m, "ButtonViews", QStringLiteral("VIEWS"), [this] { PageControlTab6->setCurrentIndex(2); }),
                                 BotaoAcao(m, "ButtonTriggers", QStringLiteral("TRIGGERS"),
                                           [this] {
                                             // The triggers page always opens on its list, not on
                                             // a detail left open before.
                                             PaginasTriggers->setCurrentIndex(0);
                                             PageControlTab6->setCurrentIndex(3);
                                           }),
                                 BotaoAcao(m, "ButtonGenerators", QStringLiteral("Generators"), [this] { ExibeGenerators(QString()); }),
                                 volta(m, "BitBtnRetornaRdb")}));
    lm->addStretch();
    // Procedures.
    QWidget* pp = CriaPagina(PageControlTab6, "TabSheet6_2");
    auto* lp = new QVBoxLayout(pp);
    // Checked by default. Its state is passed to ListaProcedures.
    CheckBoxSelecionaveis = Marca(pp, "CheckBoxSelecionaveis", QStringLiteral("Selecionáveis"), true);
    auto* bp = LinhaDeBotoes({Botao(pp, "ButtonMostraProcedures", QStringLiteral("&Mostrar procedures"), this, &TFrMontaSql::MostraProceduresClick),
                              BotaoAcao(pp, "ButtonRetornaProcedures", QStringLiteral("&Retorna"), menu)});
    // The checkbox sits between the show button and Retorna.
    bp->insertWidget(1, CheckBoxSelecionaveis);
    lp->addLayout(bp);
    auto* cp = new QHBoxLayout;
    ListBox16 = Lista(pp, "ListBox16");
    cp->addWidget(ListBox16, 1);
    auto* dp = new QVBoxLayout;
    DBGrid6 = CriaGrade(pp, "DBGrid6");
    dp->addWidget(DBGrid6, 1);
    auto* abasP = Cria<QTabWidget>(pp, "PageControlProc");
    DBGrid7 = CriaGrade(abasP, "DBGrid7");
    // Procedure detail tabs: IN parameters, source, OUT parameters and the field list.
    abasP->addTab(DBGrid7, QStringLiteral("      PARAMETROS IN      "));
    DBMemo1 = Memo(abasP, "DBMemo1", true);
    abasP->addTab(DBMemo1, QStringLiteral("        SOURCE              "));
    DBGrid8 = CriaGrade(abasP, "DBGrid8");
    abasP->addTab(DBGrid8, QStringLiteral("    PARAMETROS OUT    "));
    QWidget* lista = Cria<QWidget>(abasP, "TabListaCampos");
    auto* ll = new QHBoxLayout(lista);
    ListBox23 = Lista(lista, "ListBox23");
    Memo9 = Memo(lista, "Memo9");
    ll->addWidget(ListBox23);
    ll->addWidget(Memo9);
    abasP->addTab(lista, QStringLiteral("   LISTA CAMPOS      "));
    dp->addWidget(abasP, 2);
    cp->addLayout(dp, 4);
    lp->addLayout(cp, 1);
    LigaNaFronteira(ListBox16, &QListWidget::itemDoubleClicked, this, &TFrMontaSql::ListBox16DblClick);
    // Each double-clicked parameter name is added to, or removed from, Memo9.
    connect(ListBox23, &QListWidget::itemDoubleClicked, this, [this] { alternaNome(ListBox23, Memo9); });
    // Views.
    QWidget* pv = CriaPagina(PageControlTab6, "TabSheet6_3");
    auto* lv = new QVBoxLayout(pv);
    lv->addLayout(LinhaDeBotoes({Botao(pv, "ButtonMostraViews", QStringLiteral("&Mostrar Views"), this, &TFrMontaSql::MostraViewsClick),
                                 BotaoAcao(pv, "ButtonRetornaViews", QStringLiteral("&Retorna"), menu)}));
    auto* cv = new QHBoxLayout;
    ListBox17 = Lista(pv, "ListBox17");
    cv->addWidget(ListBox17, 1);
    auto* abasV = Cria<QTabWidget>(pv, "PageControlView");
    DBGrid10 = CriaGrade(abasV, "DBGrid10");
    abasV->addTab(DBGrid10, QStringLiteral("      DEPENDENCIAS      "));
    QWidget* fonte = Cria<QWidget>(abasV, "TabFonteView");
    auto* lf = new QVBoxLayout(fonte);
    // Each entry is a catalogue column name without its "RDB$" prefix. The chosen one, with the
    // prefix added, is read from DBGrid11's current row into DBMemo2. Index 0 is the starting
    // choice.
    RadioGroupView = Combo(fonte, "RadioGroupView",
                           {QStringLiteral("QUERY_HEADER"), QStringLiteral("DESCRIPTION"), QStringLiteral("DEFAULT_VALUE"),
                            QStringLiteral("DEFAULT_SOURCE"), QStringLiteral("VIEW_BLR"), QStringLiteral("VIEW_SOURCE")},
                           0);
    DBMemo2 = Memo(fonte, "DBMemo2", true);
    lf->addWidget(RadioGroupView);
    lf->addWidget(DBMemo2, 1);
    abasV->addTab(fonte, QStringLiteral("        SOURCE              "));
    DBGrid11 = CriaGrade(abasV, "DBGrid11");
    abasV->addTab(DBGrid11, QStringLiteral("    PARAMETROS OUT    "));
    QWidget* textoCampos = Cria<QWidget>(abasV, "TabTextoCampos");
    auto* lc = new QHBoxLayout(textoCampos);
    ListBox20 = Lista(textoCampos, "ListBox20");
    Memo8 = Memo(textoCampos, "Memo8");
    lc->addWidget(ListBox20);
    lc->addWidget(Memo8);
    abasV->addTab(textoCampos, QStringLiteral("   TEXTO CAMPOS     "));
    cv->addWidget(abasV, 4);
    lv->addLayout(cv, 1);
    LigaNaFronteira(ListBox17, &QListWidget::itemDoubleClicked, this, &TFrMontaSql::ListBox17DblClick);
    connect(ListBox20, &QListWidget::itemDoubleClicked, this, [this] { alternaNome(ListBox20, Memo8); });
    // Changing the column re-reads the grid's current row into the memo.
    connect(RadioGroupView, &QComboBox::currentIndexChanged, this,
            [this] { mostraCampoDaGrade(DBMemo2, DBGrid11, QStringLiteral("RDB$") + RadioGroupView->currentText()); });
    // Triggers: the list and the detail.
    QWidget* pt = CriaPagina(PageControlTab6, "TabSheet6_4");
    auto* lt = new QVBoxLayout(pt);
    // Stack page 0 is the trigger list and page 1 is one trigger's detail.
    PaginasTriggers = Cria<QStackedWidget>(pt, "PageControlTriggers");
    lt->addWidget(PaginasTriggers);
    QWidget* lista2 = CriaPagina(PaginasTriggers, "TabTriggersLista");
    auto* ll2 = new QVBoxLayout(lista2);
    // Checked by default. It is passed to ListaTriggers.
    CheckBoxDoUsuario = Marca(lista2, "CheckBoxDoUsuario", QStringLiteral("Do Usuário"), true);
    auto* bt = LinhaDeBotoes({Botao(lista2, "ButtonMostraTriggers", QStringLiteral("&Mostrar Triggers"), this, &TFrMontaSql::MostraTriggersClick),
                              BotaoAcao(lista2, "ButtonRetornaTriggers", QStringLiteral("&Retorna"),
                                        [this] {
                                          // Leaving the triggers page clears the detail source and
                                          // releases the list grid.
                                          DBMemo3->clear();
                                          LiberaGrade(DBGridTriggers);
                                          PageControlTab6->setCurrentIndex(0);
                                        })});
    bt->insertWidget(1, CheckBoxDoUsuario);
    ll2->addLayout(bt);
    DBGridTriggers = CriaGrade(lista2, "DBGridTriggers");
    ll2->addWidget(DBGridTriggers, 1);
    QWidget* detalhe = CriaPagina(PaginasTriggers, "TabTriggersDetalhe");
    auto* ld = new QVBoxLayout(detalhe);
    LbTrigger = CriaTitulo(detalhe, "LbTrigger", QString());
    LbTabelaTrigger = CriaTitulo(detalhe, "LbTabelaTrigger", QString());
    DBMemo3 = Memo(detalhe, "DBMemo3", true);
    // Returns from the detail to the list and drops the shown source.
    ld->addLayout(LinhaDeBotoes({BotaoAcao(detalhe, "ButtonRetornaDetalhe", QStringLiteral("&Retorna"), [this] {
      DBMemo3->clear();
      PaginasTriggers->setCurrentIndex(0);
    })}));
    ld->addWidget(LbTrigger);
    ld->addWidget(LbTabelaTrigger);
    ld->addWidget(DBMemo3, 1);
    // A double-click on a trigger row opens its detail.
    LigaNaFronteira(DBGridTriggers, &QTableView::doubleClicked, this, &TFrMontaSql::GradeTriggersDblClick);
    // Generators.
    QWidget* pg = CriaPagina(PageControlTab6, "TabSheet6_5");
    auto* lg = new QVBoxLayout(pg);
    lg->addLayout(TituloEBotoes(CriaTitulo(pg, "LabelGenerators", QStringLiteral("EXIBE GENERATORS")),
                                {BotaoAcao(pg, "ButtonRetornaGenerators", QStringLiteral("&Retorna"), [this] {
                                  LiberaGrade(DBGridGenerators);
                                  PageControlTab6->setCurrentIndex(0);
                                })}));
    DBGridGenerators = CriaGrade(pg, "DBGridGenerators");
    lg->addWidget(DBGridGenerators, 1);
    // Clicking a column header reloads the generators ordered by that column's name, as
    // NomeDoCampo reports it. ExibeGenerators releases and rebinds the grid.
    connect(DBGridGenerators->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
      ExecutaNaFronteira([&] { ExibeGenerators(NomeDoCampo(DBGridGenerators, c)); });
    });
  }
  // The batch page.
  {
    // The batch page. Its text is run as one block by Button14Click.
    QWidget* p = CriaPagina(PageControl4, "TabSheet8");
    auto* l = new QVBoxLayout(p);
    Memo5 = Memo(p, "Memo5");
    CheckBoxWordWrap = Marca(p, "CheckBoxWordWrap", QStringLiteral("WordWrap"));
    auto* b = LinhaDeBotoes(
        {volta(p, "BitBtnRetornaBloco"),
         BotaoAcao(p, "ButtonLeBloco", QStringLiteral("Le"),
                   [this] {
                     const QString f = dialogos().arquivoParaAbrir(QStringLiteral("Le"), DiretorioTmp(), kFiltroEditor);
                     if (f.isEmpty()) return;
                     QString t = LeTextoArquivo(f).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                     if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
                     Memo5->setPlainText(t);
                   }),
         BotaoAcao(p, "ButtonSalvaBloco", QStringLiteral("Salva"),
                   [this] {
                     const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Salva"), DiretorioTmp(), kFiltroEditor);
                     if (!f.isEmpty()) GravaLinhasArquivo(f, LinhasMemo(Memo5));
                   }),
         Botao(p, "Button14", QStringLiteral("Executa"), this, &TFrMontaSql::Button14Click),
         BotaoAcao(p, "ButtonLimpaBloco", QStringLiteral("Limpa"), [this] { Memo5->clear(); })});
    // The word-wrap box is placed before the last button, Limpa.
    b->insertWidget(b->count() - 1, CheckBoxWordWrap);
    l->addLayout(b);
    l->addWidget(Memo5, 1);
    connect(CheckBoxWordWrap, &QCheckBox::toggled, this,
            [this](bool on) { Memo5->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
  }
  // The union text.
  {
    // The union page. Its text is filled by Button15Click.
    QWidget* p = CriaPagina(PageControl4, "TabSheet9");
    auto* l = new QVBoxLayout(p);
    l->addLayout(TituloEBotoes(CriaTitulo(p, "LabelUne", QStringLiteral("UNE TABELAS")), {volta(p, "BitBtnRetornaUne")}));
    Memo7 = Memo(p, "Memo7");
    l->addWidget(Memo7, 1);
  }
  // The field search.
  {
    QWidget* p = CriaPagina(PageControl4, "TabSheet28");
    auto* l = new QVBoxLayout(p);
    l->addLayout(TituloEBotoes(CriaTitulo(p, "LabelLocaliza", QStringLiteral("Localiza campo do Banco de Dados")),
                               {volta(p, "BitBtnRetornaLocaliza")}));
    Memo13 = Memo(p, "Memo13");
    // The memo shows its own name until Button81Click writes a command.
    Memo13->setPlainText(QStringLiteral("Memo13"));
    // Checked by default and passed to ComandoLocalizaCampo.
    CheckBoxIncluiFdb = Marca(p, "CheckBoxIncluiFdb", QStringLiteral("Inclui Tabelas FDB"), true);
    EditLocalizaCampo = Edit(p, "EditLocalizaCampo");
    EditLocalizaTabela = Edit(p, "EditLocalizaTabela");
    auto* topo = new QHBoxLayout;
    topo->addWidget(Botao(p, "Button81", QStringLiteral("Monta Comando SQL"), this, &TFrMontaSql::Button81Click));
    topo->addWidget(CheckBoxIncluiFdb);
    topo->addWidget(Grupo(p, QStringLiteral(" Localiza Campo "), EditLocalizaCampo), 1);
    topo->addWidget(Grupo(p, QStringLiteral(" Localiza Tabela "), EditLocalizaTabela), 1);
    l->addLayout(topo);
    l->addWidget(Grupo(p, QStringLiteral(" COMANDO SQL "), Memo13), 1);
    DBGridLocaliza = CriaGrade(p, "DBGridLocaliza");
    l->addLayout(LinhaDeBotoes({Botao(p, "Button82", QStringLiteral("Executa comando SQL ao lado"), this, &TFrMontaSql::Button82Click)}));
    l->addWidget(Grupo(p, QStringLiteral(" DADOS RESULTADOS "), DBGridLocaliza), 2);
  }
}

// Sends the whole batch memo to ExecutaBloco as one list of lines.
void TFrMontaSql::Button14Click() { Conexao.ExecutaBloco(LinhasMemo(Memo5)); }

void TFrMontaSql::Button15Click() {
  // With no tables in ListBox6 nothing happens: the memo keeps its text and the page does not
  // change.
  if (ListBox6->count() == 0) return;
  Memo7->clear();
  QStringList tabelas;
  for (int i = 0; i < ListBox6->count(); ++i) tabelas << ListBox6->item(i)->text();
  // Tables are passed in ListBox6's order. The callback lets TextoUneCampos fetch each table's
  // fields through the window's connection.
  const QStringList texto = TextoUneCampos(tabelas, [this](const QString& t) { return Conexao.CamposTabela(t); });
  Memo7->setPlainText(texto.join(QLatin1Char('\n')));
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet9")));
}

// ---- catalogue handlers

void TFrMontaSql::MostraProceduresClick() {
  QStringList l;
  // The Selecionáveis box is passed straight through to ListaProcedures.
  Conexao.ListaProcedures(CheckBoxSelecionaveis->isChecked(), l);
  ListBox16->clear();
  ListBox16->addItems(l);
}

void TFrMontaSql::ListBox16DblClick() {
  if (!ListBox16->currentItem()) return;
  const QString proc = ListBox16->currentItem()->text();
  try {
    // Each grid is released before it is rebound. The source is read from the procedure grid's
    // current row right after binding.
    LiberaGrade(DBGrid6);
    LigaGradeLimitada(DBGrid6, Conexao.AbreProcedure(proc), 150);
    DBMemo1->setPlainText(TextoDaLinhaAtual(DBGrid6, QStringLiteral("RDB$PROCEDURE_SOURCE")));
    LiberaGrade(DBGrid7);
    LigaGradeLimitada(DBGrid7, Conexao.AbreParametrosEntProc(proc, QString()), 150);
    LiberaGrade(DBGrid8);
    LigaGradeLimitada(DBGrid8, Conexao.AbreParametrosSaidaProc(proc, QString()), 150);
    ListBox23->clear();
    Memo9->clear();
    QStringList nomes;
    Conexao.ListaParamEntProc(proc, nomes);
    // IN parameter names go first, then OUT parameter names, into the same list.
    Conexao.ListaParamSaidaProc(proc, nomes);
    ListBox23->addItems(nomes);
  } catch (const std::exception& e) {
    // Any failure in this sequence is rethrown with a message that mentions IN parameters,
    // whichever step failed.
    throw fb::Error(QStringLiteral("ERRO ROTINA TFrMontaSql::ListBox16DblClick, NA ABERTURA DE PARAMETROS IN:\n ") + fb::messageOf(e));
  }
}

void TFrMontaSql::MostraViewsClick() {
  // Listing views also clears the procedure grid and source shown on the procedures page.
  LiberaGrade(DBGrid6);
  DBMemo1->clear();
  QStringList l;
  Conexao.ListaViews(l);
  ListBox17->clear();
  ListBox17->addItems(l);
}

void TFrMontaSql::ListBox17DblClick() {
  if (!ListBox17->currentItem()) return;
  const QString view = ListBox17->currentItem()->text();
  try {
    LiberaGrade(DBGrid10);
    LigaGradeLimitada(DBGrid10, Conexao.AbreDetalhesView(view, QString()), 150);
    LiberaGrade(DBGrid11);
    LigaGradeLimitada(DBGrid11, Conexao.AbreDetalhesView2(view, QString()), 150);
    // The cursor is placed on the first row. The direct mostraCampoDaGrade call below fills the
    // memo at once instead of waiting for a later cursor move.
    MarcaPrimeiraLinha(DBGrid11);
    // The column is read at each cursor move, so changing RadioGroupView later still applies.
    acompanhaCursor(DBMemo2, DBGrid11, [this] { return QStringLiteral("RDB$") + RadioGroupView->currentText(); });
    mostraCampoDaGrade(DBMemo2, DBGrid11, QStringLiteral("RDB$") + RadioGroupView->currentText());
    ListBox20->clear();
    Memo8->clear();
    QStringList nomes;
    Conexao.ListaCamposView(view, nomes);
    ListBox20->addItems(nomes);
  } catch (const std::exception& e) {
    throw fb::Error(QStringLiteral("ERRO ROTINA TFrMontaSql::ListBox17DblClick:\n ") + fb::messageOf(e));
  }
}

void TFrMontaSql::MostraTriggersClick() {
  LiberaGrade(DBGridTriggers);
  // Only user triggers are listed when the box is checked. The grid width limit is 300.
  LigaGradeLimitada(DBGridTriggers, Conexao.ListaTriggers(CheckBoxDoUsuario->isChecked(), QString()), 300);
}

void TFrMontaSql::GradeTriggersDblClick() {
  DataSource* d = DataSourceDaGrade(DBGridTriggers);
  // An unbound grid or an empty result does nothing, and the detail page is not opened.
  if (!d || d->dataSet()->rowCount() == 0) return;
  // The name and table are trimmed for the labels. The source is shown unchanged.
  LbTrigger->setText(TextoDaLinhaAtual(DBGridTriggers, QStringLiteral("RDB$TRIGGER_NAME")).trimmed());
  LbTabelaTrigger->setText(TextoDaLinhaAtual(DBGridTriggers, QStringLiteral("RDB$RELATION_NAME")).trimmed());
  DBMemo3->setPlainText(TextoDaLinhaAtual(DBGridTriggers, QStringLiteral("RDB$TRIGGER_SOURCE")));
  PaginasTriggers->setCurrentIndex(1);
}

void TFrMontaSql::ExibeGenerators(const QString& ordem) {
  LiberaGrade(DBGridGenerators);
  // This grid is bound with LigaGrade, without the width limit the other catalogue grids use. An
  // empty ordem is used for the catalogue button.
  LigaGrade(DBGridGenerators, Conexao.ObtemGenerators(ordem));
  PageControlTab6->setCurrentIndex(4);
}

// ---- field search

void TFrMontaSql::Button81Click() {
  // Only builds the command text into Memo13. Nothing runs until Button82Click, so the text can be
  // edited first.
  Memo13->setPlainText(ComandoLocalizaCampo(EditLocalizaCampo->text(), EditLocalizaTabela->text(), CheckBoxIncluiFdb->isChecked())
                           .join(QLatin1Char('\n')));
}

void TFrMontaSql::Button82Click() {
  LiberaGrade(DBGridLocaliza);
  // Runs Memo13's lines as they now stand and binds the result with a width limit of 170.
  LigaGradeLimitada(DBGridLocaliza, Conexao.ExecutaConsulta(LinhasMemo(Memo13)), 170);
}

// ---- the wizard's result exports

void TFrMontaSql::ExportaTxtResultadoClick() {
  // Exports the wizard's result grid, DBGrid3. Without a bound data source the user is told to run
  // the command first.
  DataSource* d = DataSourceDaGrade(DBGrid3);
  if (!d) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma consulta aberta: execute o comando antes de exportar"));
    return;
  }
  const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Exporta dados em Txt"), DiretorioTmp() + QStringLiteral("/aaa.txt"),
                                                 QStringLiteral("arquivos txt (*.txt);;todos os arquivos (*)"));
  if (f.isEmpty()) return;
  // Columns are separated by ";". A confirmation naming the file follows.
  ExportaDataSetSeparador(f, *d->dataSet(), true, QStringLiteral(";"));
  dialogos().mostraMensagem(QStringLiteral("ok, arquivo exportado para ") + f);
}

void TFrMontaSql::ExportaHtmlResultadoClick() {
  DataSource* d = DataSourceDaGrade(DBGrid3);
  if (!d) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma consulta aberta: execute o comando antes de exportar"));
    return;
  }
  const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Exporta dados em HTML"), DiretorioTmp() + QStringLiteral("/ExpMontaSql.html"),
                                                 QStringLiteral("arquivos html (*.html *.htm);;todos os arquivos (*)"));
  if (f.isEmpty()) return;
  // The same text serves as title and subtitle. Unlike the text export, no confirmation message is
  // shown.
  ExportaDataSetHtml(f, *d->dataSet(), QStringLiteral("EXPORTADO DE DADOS MONTA SQL"), QStringLiteral("EXPORTADO DE DADOS MONTA SQL"));
}
