// The builder window's text pages: the C++ text generator with its names file and preserved
// variable groups, the query-component text, and the PHP pages.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

#include "core/dialogos.h"
#include "core/pastas.h"
#include "core/rotinasgerais.h"
#include "sqlbuilder/componentesmontasql.h"
#include "sqlbuilder/tfrmontasql.h"
#include "ui/grade.h"
#include "ui/textoarquivo.h"

using namespace montasql;

namespace {

// Placed at index 0 of each column combo by PreparaCamposPhp, so index 0 means no column was
// chosen and the k-th select text sits at index k+1.
const QString kSeleciona = QStringLiteral("seleciona campo");

// Reads the whole file as text, turns CRLF pairs into LF and splits on LF. The split leaves one
// empty last element when the file ends with a newline, and only that one is dropped. For example,
// "a\r\nb\r\n" becomes ["a","b"], "a\n\n" becomes ["a",""], and an empty file becomes an empty
// list. Whatever LeTextoArquivo throws passes through to the caller.
QStringList linhasArquivo(const QString& caminho) {
  QString t = LeTextoArquivo(caminho);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList l = t.split(QLatin1Char('\n'));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// Builds a six-row name/value grid. The height cap is seven default row heights plus 8 pixels,
// roughly the header plus the six rows, so the grid does not stretch.
QTableWidget* gradeParametros(QWidget* pai, const char* nome) {
  auto* g = Cria<QTableWidget>(pai, nome);
  g->setColumnCount(2);
  g->setRowCount(6);
  g->setHorizontalHeaderLabels({QStringLiteral("nome"), QStringLiteral("valor")});
  g->setMaximumHeight(g->verticalHeader()->defaultSectionSize() * 7 + 8);
  return g;
}

// Returns exactly one pair per grid row, six for grids made by gradeParametros. Cells never edited
// have no item and come back as empty strings, so blank rows are kept in place rather than
// skipped.
QList<QPair<QString, QString>> leParametros(const QTableWidget* g) {
  QList<QPair<QString, QString>> r;
  for (int i = 0; i < g->rowCount(); ++i) {
    auto texto = [&](int c) { return g->item(i, c) ? g->item(i, c)->text() : QString(); };
    r << qMakePair(texto(0), texto(1));
  }
  return r;
}

// clearContents empties the cells but keeps the row count. Pairs beyond the last row are dropped,
// and rows past the end of a shorter list stay empty.
void mostraParametros(QTableWidget* g, const QList<QPair<QString, QString>>& p) {
  g->clearContents();
  for (int i = 0; i < p.size() && i < g->rowCount(); ++i) {
    g->setItem(i, 0, new QTableWidgetItem(p[i].first));
    g->setItem(i, 1, new QTableWidgetItem(p[i].second));
  }
}

// Position i names the value held in EditsCpp[i] and set on the matching TParamsPrepTextoCpp field
// in Button83Click. The same order is used when groups are saved, when their confirmation text is
// built and when loaded values are routed back, so reordering it would send values to the wrong
// edits.
const QStringList kNomesVariaveis = {QStringLiteral("NomeFrMens"), QStringLiteral("NomeModArquivos"), QStringLiteral("NomeFuncao"),
                                     QStringLiteral("NomeCad"), QStringLiteral("NomeTabela")};

}  // namespace

QStringList TFrMontaSql::nomesVariaveis() const { return kNomesVariaveis; }

// The five sub-pages of PageControlTab31 are created in the order that the hard-coded indexes in
// this file rely on: 0 source text, 1 C++ text, 2 names file, 3 save group, 4 reuse group.
void TFrMontaSql::criaPaginaCpp() {
  // "Examina SQL": the query-component text.
  {
    QWidget* p = CriaPagina(PageControl4, "TabSheet40");
    auto* l = new QVBoxLayout(p);
    // Index 5 of PageControl4 is the same page that BitBtn72Click's return code 1 and the first
    // PHP tab's back button go to.
    l->addLayout(TituloEBotoes(CriaTitulo(p, "LabelExaminaSql", QStringLiteral("Examina Comando SQL")),
                               {BotaoAcao(p, "BitBtn49", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(5); })}));
    Memo18 = Memo(p, "Memo18");
    l->addWidget(Memo18, 1);
  }
  QWidget* p = CriaPagina(PageControl4, "TabSheet31");
  auto* l = new QVBoxLayout(p);
  // These three arrays run in parallel with kNomesVariaveis. Entry i gives the object name, the
  // frame title and the default text of EditsCpp[i].
  const char* nomes[] = {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20"};
  const QString titulos[] = {QStringLiteral(" Form.Mensagens "), QStringLiteral(" Mod. Arquivos "), QStringLiteral(" Nome Função Abre Tab "),
                             QStringLiteral(" Nome Classe Retorna "), QStringLiteral(" Nome da Tabela ")};
  const QString padroes[] = {QStringLiteral("FrMensSped"), QStringLiteral("dmdbMovra"), QStringLiteral("AbreCadastro"),
                             QStringLiteral("TInfCadastro"), QStringLiteral("CADASTRO")};
  auto* topo = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    EditsCpp[i] = Edit(p, nomes[i], padroes[i]);
    topo->addWidget(Grupo(p, titulos[i], EditsCpp[i]), 1);
  }
  l->addLayout(topo);
  l->addLayout(LinhaDeBotoes({Botao(p, "Button86", QStringLiteral("Salva"), this, &TFrMontaSql::Button86Click),
                              Botao(p, "Button87", QStringLiteral("Recupera"), this, &TFrMontaSql::Button87Click),
                              BotaoAcao(p, "Button91", QStringLiteral("Apaga Vars"),
                                        [this] {
                                          // Only the five edits are cleared; the names memo and
                                          // any saved groups are left as they are.
                                          for (QLineEdit* e : EditsCpp) e->clear();
                                        }),
                              Botao(p, "Button97", QStringLiteral("Grava Preserva"), this, &TFrMontaSql::Button97Click),
                              BotaoAcao(p, "Button100", QStringLiteral("Obtem Variaveis Preservadas"),
                                        [this] { ExibeGruposPreservados(QString()); })}));
  PageControlTab31 = Cria<QStackedWidget>(p, "PageControlTab31");
  l->addWidget(PageControlTab31, 1);
  // Shared by every Retorna/Desiste button on the sub-pages: it goes back to the source text page
  // without saving anything.
  auto primeira = [this] { PageControlTab31->setCurrentIndex(0); };
  // 0: the source text.
  QWidget* s1 = CriaPagina(PageControlTab31, "TabSheet31_1");
  auto* l1 = new QVBoxLayout(s1);
  l1->addLayout(TituloEBotoes(CriaTitulo(s1, "LabelOrigem", QStringLiteral("TEXTO ORIGEM")),
                              {Botao(s1, "BitBtn72", QStringLiteral("&Retorna"), this, &TFrMontaSql::BitBtn72Click),
                               Botao(s1, "Button83", QStringLiteral("Prepara Texto"), this, &TFrMontaSql::Button83Click)}));
  Memo14 = Memo(s1, "Memo14");
  l1->addWidget(Memo14, 1);
  // 1: the C++ text.
  QWidget* s2 = CriaPagina(PageControlTab31, "TabSheet31_2");
  auto* l2 = new QVBoxLayout(s2);
  l2->addLayout(TituloEBotoes(CriaTitulo(s2, "LabelCpp", QStringLiteral("TEXTO CPP")),
                              {BotaoAcao(s2, "BitBtn71", QStringLiteral("&Retorna"), primeira)}));
  Memo15 = Memo(s2, "Memo15");
  l2->addWidget(Memo15, 1);
  // 2: the names file.
  QWidget* s3 = CriaPagina(PageControlTab31, "TabSheet31_3");
  auto* l3 = new QVBoxLayout(s3);
  l3->addLayout(LinhaDeBotoes({BotaoAcao(s3, "Button88", QStringLiteral("Retorna"), primeira),
                               Botao(s3, "Button89", QStringLiteral("Gravar"), this, &TFrMontaSql::Button89Click),
                               Botao(s3, "Button90", QStringLiteral("Preenche"), this, &TFrMontaSql::Button90Click)}));
  Memo16 = Memo(s3, "Memo16");
  l3->addWidget(Memo16, 1);
  // 3: saving a group of the five values.
  QWidget* s4 = CriaPagina(PageControlTab31, "TabSheet31_4");
  auto* l4 = new QVBoxLayout(s4);
  // Holds the group name; Button98Click refuses to save while it is empty.
  Edit22 = Edit(s4, "Edit22");
  l4->addWidget(Grupo(s4, QStringLiteral("GRUPO"), Edit22));
  auto* valores = new QVBoxLayout;
  for (int i = 0; i < 5; ++i) {
    // The object names run Label31 to Label35; for example, i = 2 gives "Label33". These labels
    // hold the snapshot taken by Button97Click, and Button98Click saves the label texts, not the
    // edits.
    LabelsPreserva[i] = CriaRotulo(s4, QByteArray("Label").append(QByteArray::number(31 + i)).constData());
    valores->addWidget(LabelsPreserva[i]);
  }
  auto* grupoValores = new QGroupBox(QStringLiteral(" CONTEUDO DAS VARIÁVEIS "), s4);
  grupoValores->setLayout(valores);
  l4->addWidget(grupoValores);
  // Desiste and Retorna act the same: both leave without writing the group.
  l4->addLayout(LinhaDeBotoes({Botao(s4, "Button98", QStringLiteral("Grava"), this, &TFrMontaSql::Button98Click),
                               BotaoAcao(s4, "Button99", QStringLiteral("Desiste"), primeira),
                               BotaoAcao(s4, "Button103", QStringLiteral("Retorna"), primeira)}));
  l4->addStretch();
  // 4: reusing a group.
  QWidget* s5 = CriaPagina(PageControlTab31, "TabSheet31_5");
  auto* l5 = new QVBoxLayout(s5);
  l5->addLayout(TituloEBotoes(CriaTitulo(s5, "LabelReuso", QStringLiteral("VARIÁVEIS PRESERVADAS PARA REUSO")),
                              {BotaoAcao(s5, "BitBtn79", QStringLiteral("&Retorna"), primeira)}));
  PageControlTab31_5 = Cria<QTabWidget>(s5, "PageControlTab31_5");
  // DBGrid17 lists the groups and DBGrid18 lists the variables of the group chosen in it.
  DBGrid17 = CriaGrade(PageControlTab31_5, "DBGrid17");
  PageControlTab31_5->addTab(DBGrid17, QStringLiteral("        GRUPOS       "));
  QWidget* variaveis = Cria<QWidget>(PageControlTab31_5, "TabVariaveis");
  auto* lv = new QVBoxLayout(variaveis);
  DBGrid18 = CriaGrade(variaveis, "DBGrid18");
  lv->addLayout(LinhaDeBotoes({Botao(variaveis, "Button101", QStringLiteral("Reuso essa variáveis"), this, &TFrMontaSql::Button101Click),
                               Botao(variaveis, "Button102", QStringLiteral("Atualiza as variáveis"), this, &TFrMontaSql::Button102Click)}));
  lv->addWidget(DBGrid18, 1);
  PageControlTab31_5->addTab(variaveis, QStringLiteral("    VARIÁVEIS      "));
  l5->addWidget(PageControlTab31_5, 1);
  // A double-click on a group row is one of the two paths that bind DBGrid18; Button101Click has
  // nothing to read until one of them has run.
  connect(DBGrid17, &QTableView::doubleClicked, this, [this] { ExecutaNaFronteira([&] { ExibeVariaveisGrupo(QString()); }); });
}

// volta is the return code BitBtn72Click uses: only 1 to 5 are handled there, and any other value
// makes that button throw. With primeiraPagina false, the sub-page that was last shown stays
// current.
void TFrMontaSql::MostraPaginaCpp(const QString& texto, int volta, bool primeiraPagina) {
  Memo14->setPlainText(texto);
  VoltaPrepTextoCpp = volta;
  if (primeiraPagina) PageControlTab31->setCurrentIndex(0);
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet31")));
}

// destino starts with Memo15's current lines and is handed to PreparaTexto by pointer together
// with the five edit values. Memo15 is replaced only when PreparaTexto returns true. The page
// still switches to the C++ text either way, so a failed run shows the previous text.
void TFrMontaSql::Button83Click() {
  QStringList origem = LinhasMemo(Memo14), destino = LinhasMemo(Memo15);
  TParamsPrepTextoCpp p;
  p.TextoOrigem = &origem;
  p.TextoDestino = &destino;
  p.NomeFrMens = EditsCpp[0]->text();
  p.NomeModArquivos = EditsCpp[1]->text();
  p.NomeFuncao = EditsCpp[2]->text();
  p.NomeCad = EditsCpp[3]->text();
  p.NomeTabela = EditsCpp[4]->text();
  if (p.PreparaTexto()) Memo15->setPlainText(destino.join(QLatin1Char('\n')));
  PageControlTab31->setCurrentIndex(1);
}

// Maps the stored return code to a page. 1 goes to PageControl4 index 5. 2 goes to the console's
// TabSheetGen4. 3, 4 and 5 go to console tabs 0, 1 and 2; for example, 4 - 3 gives tab 1. Every
// other code falls out of the switch to the throw.
void TFrMontaSql::BitBtn72Click() {
  QWidget* console = PageControl4->findChild<QWidget*>(QStringLiteral("TabSheetGen"));
  switch (VoltaPrepTextoCpp) {
    case 1:
      PageControl4->setCurrentIndex(5);
      return;
    case 2:
      mostraPagina(console);
      PageControlGen->setCurrentWidget(PageControlGen->findChild<QWidget*>(QStringLiteral("TabSheetGen4")));
      return;
    case 3:
    case 4:
    case 5:
      mostraPagina(console);
      PageControlGen->setCurrentIndex(VoltaPrepTextoCpp - 3);
      return;
  }
  throw fb::Error(QStringLiteral("erro rotina TFrMontaSql::BitBtn72Click(TObject *Sender): variável VoltaPrepTextoCpp com "
                                 "conteúdo não previsto: (%1)")
                      .arg(VoltaPrepTextoCpp));
}

// Only console tabs up to 2 are accepted. The column names come from QrGenerico[0] and stay empty
// when that query is not active.
void TFrMontaSql::Button23Click() {
  if (PageControlGen->currentIndex() > 2) throw fb::Error(QStringLiteral("ERRO ROTINATFrMontaSql::Button23Click: TabIndex não previsto"));
  QStringList campos;
  fb::Query* q = Conexao.QrGenerico[0];
  if (q->active())
    for (const fb::Column& c : q->columns()) campos << c.name;
  Memo6->setPlainText(TextoConsultaGenerica(campos).join(QLatin1Char('\n')));
  // Setting 1 makes the next Button84Click take MemoGen[0] as its source.
  GenericoExportaCpp = 1;
  PageControlGen->setCurrentWidget(PageControlGen->findChild<QWidget*>(QStringLiteral("TabSheetGen4")));
}

// GenericoExportaCpp picks the source editor: 1 to 3 map to MemoGen[0] to MemoGen[2], so 2 reads
// MemoGen[1]. Memo6 is overwritten only when PreparaTexto succeeds.
void TFrMontaSql::Button84Click() {
  // The editor whose result was exported last ("Exporta Cpp" of its result page) is the source;
  // the record class and the table come from the C++ page's edits.
  if (GenericoExportaCpp < 0 || GenericoExportaCpp > 3)
    throw fb::Error(QStringLiteral("ERRO TFrMontaSql::PreparaTextoExportaCpp: TabIndex não previsto"));
  // Testing for 0 before indexing keeps MemoGen[GenericoExportaCpp - 1] from being read at index
  // -1.
  if (GenericoExportaCpp == 0 || MemoGen[GenericoExportaCpp - 1]->toPlainText().isEmpty())
    throw fb::Error(QStringLiteral("nenhum comando a ser exportado: Generico 1, Generico 2 e Generico 3 estão vazios"));
  QStringList origem = LinhasMemo(MemoGen[GenericoExportaCpp - 1]), destino = LinhasMemo(Memo6);
  TParamsPrepTextoCpp p;
  p.TextoOrigem = &origem;
  p.TextoDestino = &destino;
  // The first three names come from the console's own edits Edit8 to Edit10, not from EditsCpp.
  p.NomeFrMens = Edit8->text();
  p.NomeModArquivos = Edit9->text();
  p.NomeFuncao = Edit10->text();
  p.NomeCad = EditsCpp[3]->text();
  p.NomeTabela = EditsCpp[4]->text();
  if (p.PreparaTexto()) Memo6->setPlainText(destino.join(QLatin1Char('\n')));
}

// Writes the five values one per line into the names memo in kNomesVariaveis order. Nothing is
// written to disk until Button89Click runs.
void TFrMontaSql::Button86Click() {
  QStringList l;
  for (QLineEdit* e : EditsCpp) l << e->text();
  Memo16->setPlainText(l.join(QLatin1Char('\n')));
  PageControlTab31->setCurrentIndex(2);
}

void TFrMontaSql::Button89Click() {
  const QString f = dialogos().arquivoParaSalvar(QStringLiteral("Gravar"), DiretorioExportaTxt() + QStringLiteral("/EXPORTACPP_MONTASQL.txt"),
                                                 QStringLiteral("Arquivos txt (*.txt);;todos os arquivos (*)"));
  // An empty name means the dialog was cancelled, and nothing is written.
  if (!f.isEmpty()) GravaLinhasArquivo(f, LinhasMemo(Memo16));
}

// Loads a names file into the memo only. The edits change only when Preenche (Button90Click) runs.
// A read error shows a message and leaves the memo as it was.
void TFrMontaSql::Button87Click() {
  const QString f = dialogos().arquivoParaAbrir(QStringLiteral("Recupera"), DiretorioExportaTxt() + QStringLiteral("/EXPORTACPP_MONTASQL.txt"),
                                                QStringLiteral("Arquivos txt (*.txt);;todos os arquivos (*)"));
  if (f.isEmpty()) return;
  QStringList l;
  try {
    l = linhasArquivo(f);
  } catch (const std::exception&) {
    dialogos().mostraMensagem(QStringLiteral("arquivo ") + f + QStringLiteral(" não pode ser aberto"));
    return;
  }
  // Only the first five lines are kept, one per variable; a shorter file gives fewer lines.
  Memo16->setPlainText(l.mid(0, 5).join(QLatin1Char('\n')));
  PageControlTab31->setCurrentIndex(2);
}

void TFrMontaSql::Button90Click() {
  const QStringList l = LinhasMemo(Memo16);
  // value(i) yields an empty string for missing lines. A memo with three lines therefore sets
  // edits 0 to 2 and clears edits 3 and 4; lines past the fifth are ignored.
  for (int i = 0; i < 5; ++i) EditsCpp[i]->setText(l.value(i));
}

// ---- preserved variable groups

void TFrMontaSql::Button97Click() {
  // Copies the edits into the labels so the values saved are those present when this button was
  // pressed, whatever is typed later.
  for (int i = 0; i < 5; ++i) LabelsPreserva[i]->setText(EditsCpp[i]->text());
  // Each save starts with an empty group name, which Button98Click rejects until one is typed.
  Edit22->clear();
  PageControlTab31->setCurrentIndex(3);
}

// Shows a confirmation that lists each name = value pair. It then passes the names and the values
// in the same order to GravaGrupo.
void TFrMontaSql::Button98Click() {
  if (Edit22->text().isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("preencha o nome do grupo para esse conjunto de variáveis"));
    return;
  }
  QStringList valores;
  QString pergunta = QStringLiteral("grava o grupo de variáveis [") + Edit22->text() + QStringLiteral("] com os valores:\n");
  for (int i = 0; i < 5; ++i) {
    valores << LabelsPreserva[i]->text();
    pergunta += QStringLiteral("\n") + kNomesVariaveis[i] + QStringLiteral(" = ") + valores.last();
  }
  if (!PerguntaSimNao(pergunta)) return;
  Conexao.GravaGrupo(Edit22->text(), kNomesVariaveis, valores);
  dialogos().mostraMensagem(QStringLiteral("ok. grupo ") + Edit22->text() + QStringLiteral(" gravado"));
}

// The grid is released before being bound to the new group query, then its first row is marked.
// Finally the reuse page opens on its groups tab.
void TFrMontaSql::ExibeGruposPreservados(const QString& ordem) {
  LiberaGrade(DBGrid17);
  LigaGradeLimitada(DBGrid17, Conexao.CsVariavPreserv_Gr(ordem), 300);
  MarcaPrimeiraLinha(DBGrid17);
  PageControlTab31->setCurrentIndex(4);
  PageControlTab31_5->setCurrentIndex(0);
}

// The group is identified by the CODIGO column of DBGrid17's current row. Text that is not a
// number converts to 0 through toInt.
void TFrMontaSql::ExibeVariaveisGrupo(const QString& ordem) {
  const QString codigo = TextoDaLinhaAtual(DBGrid17, QStringLiteral("CODIGO"));
  if (codigo.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("nenhum grupo selecionado na lista de grupos"));
    return;
  }
  LiberaGrade(DBGrid18);
  LigaGradeLimitada(DBGrid18, Conexao.CsVariavPreserv_Itens(codigo.toInt(), ordem), 300);
  PageControlTab31->setCurrentIndex(4);
  PageControlTab31_5->setCurrentIndex(1);
}

// DBGrid18 has no data source until a group's variables have been loaded, hence the message
// instead of a crash.
void TFrMontaSql::Button101Click() {
  DataSource* d = DataSourceDaGrade(DBGrid18);
  if (!d) {
    dialogos().mostraMensagem(QStringLiteral("escolha antes um grupo (duplo clique na lista de grupos)"));
    return;
  }
  fb::Query* q = d->dataSet();
  // Fetching every row first lets rowCount cover the whole group before the loops below read it.
  q->fetchAll();
  const int nome = q->fieldIndex(QStringLiteral("NOME_VAR")), conteudo = q->fieldIndex(QStringLiteral("CONTEUDO_VAR"));
  // Each value goes to the edit its variable's name says; a group saved without the names fills
  // the edits in key order.
  QStringList porOrdem;
  // Named routing needs at least one row and every NOME_VAR to be one of the five names. An empty
  // result is therefore positional, and it clears all five edits.
  bool comNomes = q->rowCount() > 0;
  for (int i = 0; i < q->rowCount(); ++i) {
    porOrdem << q->value(i, conteudo).toString();
    if (!kNomesVariaveis.contains(q->value(i, nome).toString())) comNomes = false;
  }
  // In named mode every edit is cleared first, so names missing from the group leave their edit
  // empty. In positional mode rows 0 to 4 fill edits 0 to 4, and missing rows give empty text.
  for (int k = 0; k < 5; ++k) EditsCpp[k]->setText(comNomes ? QString() : porOrdem.value(k));
  // A group holding NomeTabela and NomeCad sets edits 4 and 3 and leaves the rest empty. If a name
  // appears twice, the later row wins.
  if (comNomes)
    for (int i = 0; i < q->rowCount(); ++i)
      EditsCpp[kNomesVariaveis.indexOf(q->value(i, nome).toString())]->setText(q->value(i, conteudo).toString());
}

// Overwrites the selected group, keeping its CODIGO and DESCRICAO, with the five current edit
// values.
void TFrMontaSql::Button102Click() {
  const QString codigo = TextoDaLinhaAtual(DBGrid17, QStringLiteral("CODIGO"));
  if (codigo.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("nenhum grupo selecionado na lista de grupos"));
    return;
  }
  const QString nome = TextoDaLinhaAtual(DBGrid17, QStringLiteral("DESCRICAO"));
  QStringList valores;
  for (QLineEdit* e : EditsCpp) valores << e->text();
  // DBGrid18 is released before the rewrite and rebound afterwards by ExibeVariaveisGrupo, so it
  // shows the rows just written.
  LiberaGrade(DBGrid18);
  Conexao.RegravaGrupo(codigo.toInt(), nome, kNomesVariaveis, valores);
  ExibeVariaveisGrupo(QString());
}

// ---- PHP pages

void TFrMontaSql::criaPaginasPhp() {
  QWidget* p = CriaPagina(PageControl4, "TabSheet10");
  auto* l = new QVBoxLayout(p);
  l->addWidget(CriaTitulo(p, "LabelPhp", QStringLiteral(" Prepara Php")));
  PageControl13 = Cria<QTabWidget>(p, "PageControl13");
  l->addWidget(PageControl13, 1);
  auto anterior = [this](QWidget* pai, const char* nome) {
    return BotaoAcao(pai, nome, QStringLiteral("<<--"), [this] { PageControl13->setCurrentIndex(PageControl13->currentIndex() - 1); });
  };
  auto proxima = [this](QWidget* pai, const char* nome) {
    return BotaoAcao(pai, nome, QStringLiteral("-->>"), [this] { PageControl13->setCurrentIndex(PageControl13->currentIndex() + 1); });
  };
  // 1
  QWidget* a1 = CriaAba(PageControl13, "TabSheetPhp1", QStringLiteral("   prepara php 1   "));
  auto* l1 = new QVBoxLayout(a1);
  CheckBox9 = Marca(a1, "CheckBox9", QStringLiteral("Inclui Seção"));
  CheckBox10 = Marca(a1, "CheckBox10", QStringLiteral("Soma Valores"));
  CheckBox11 = Marca(a1, "CheckBox11", QStringLiteral("Fornato Formulario"));
  CheckBox12 = Marca(a1, "CheckBox12", QStringLiteral("Com Paginação"));
  CheckBox13 = Marca(a1, "CheckBox13", QStringLiteral("Ligar ao Plano de Contas"));
  CheckBox18 = Marca(a1, "CheckBox18", QStringLiteral("Com filtro opcional"));
  for (QCheckBox* c : {CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox18}) l1->addWidget(c);
  // Default texts for the title, the page header and the back link.
  Edit13 = Edit(a1, "Edit13", QStringLiteral("Consulta"));
  Edit14 = Edit(a1, "Edit14", QStringLiteral("Consulta"));
  Edit15 = Edit(a1, "Edit15", QStringLiteral("index.php"));
  l1->addWidget(Grupo(a1, QStringLiteral("Titulo"), Edit13));
  l1->addWidget(Grupo(a1, QStringLiteral("Cabeçalho da Página"), Edit14));
  l1->addWidget(Grupo(a1, QStringLiteral("Link Voltar"), Edit15));
  l1->addStretch();
  l1->addLayout(LinhaDeBotoes({BotaoAcao(a1, "BitBtn42", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(5); }),
                               proxima(a1, "BitBtn43")}));
  // 2 (return addresses: kept for the page's layout; nothing reads them)
  QWidget* a2 = CriaAba(PageControl13, "TabSheetPhp2", QStringLiteral("   prepara php 2   "));
  auto* l2 = new QVBoxLayout(a2);
  l2->addWidget(gradeParametros(a2, "StringGrid1"), 1);
  l2->addLayout(LinhaDeBotoes({anterior(a2, "BitBtn52"), proxima(a2, "BitBtn53")}));
  // 3
  QWidget* a3 = CriaAba(PageControl13, "TabSheetPhp3", QStringLiteral("   prepara php 3   "));
  auto* l3 = new QVBoxLayout(a3);
  CheckBox17 = Marca(a3, "CheckBox17", QStringLiteral("Com pesquisa em campos"));
  l3->addWidget(CheckBox17);
  // Each entry becomes one element of CamposPesquisa in LeOpcoesPhpTela; Limpa empties the list.
  ListBox18 = Lista(a3, "ListBox18");
  l3->addWidget(Grupo(a3, QStringLiteral("DADOS PARA MECANISMO DE PESQUISA"), ListBox18), 1);
  l3->addLayout(LinhaDeBotoes({anterior(a3, "BitBtn44"), proxima(a3, "BitBtn45"),
                               BotaoAcao(a3, "ButtonLimpaPesquisa", QStringLiteral("Limpa"), [this] { ListBox18->clear(); })}));
  // 4
  QWidget* a4 = CriaAba(PageControl13, "TabSheetPhp4", QStringLiteral("Prepara Php 4"));
  auto* l4 = new QVBoxLayout(a4);
  CheckBox15 = Marca(a4, "CheckBox15", QStringLiteral("Ligar a Detalhes"));
  l4->addWidget(CheckBox15);
  // The panel's visibility follows CheckBox15 through the connection made below.
  PainelDetalhes = Cria<QWidget>(a4, "PainelDetalhes");
  {
    auto* pl = new QHBoxLayout(PainelDetalhes);
    Edit25 = Edit(PainelDetalhes, "Edit25", QStringLiteral("detalhes.php"));
    ComboBox15 = Combo(PainelDetalhes, "ComboBox15");
    StringGrid2 = gradeParametros(PainelDetalhes, "StringGrid2");
    pl->addWidget(Grupo(PainelDetalhes, QStringLiteral("Link de Detalhes"), Edit25));
    pl->addWidget(Grupo(PainelDetalhes, QStringLiteral("Campo Chave"), ComboBox15));
    pl->addWidget(Grupo(PainelDetalhes, QStringLiteral(" Outros Parametros "), StringGrid2), 1);
  }
  l4->addWidget(PainelDetalhes);
  CheckBox16 = Marca(a4, "CheckBox16", QStringLiteral("Ligar a Edição"));
  l4->addWidget(CheckBox16);
  PainelEdicao = Cria<QWidget>(a4, "PainelEdicao");
  {
    auto* pl = new QHBoxLayout(PainelEdicao);
    Edit26 = Edit(PainelEdicao, "Edit26", QStringLiteral("edita.php"));
    ComboBox14 = Combo(PainelEdicao, "ComboBox14");
    StringGrid3 = gradeParametros(PainelEdicao, "StringGrid3");
    pl->addWidget(Grupo(PainelEdicao, QStringLiteral("Link para edição de registros"), Edit26));
    pl->addWidget(Grupo(PainelEdicao, QStringLiteral("Campo Chave"), ComboBox14));
    pl->addWidget(Grupo(PainelEdicao, QStringLiteral(" Outros Parametros "), StringGrid3), 1);
  }
  l4->addWidget(PainelEdicao);
  ComboBox17 = Combo(a4, "ComboBox17");
  l4->addWidget(Grupo(a4, QStringLiteral(" Posicionar a coluna operações após a coluna abaixo "), ComboBox17));
  Edit28 = Edit(a4, "Edit28");
  auto* config = new QHBoxLayout;
  config->addWidget(Grupo(a4, QStringLiteral("denominação da presente consulta"), Edit28), 1);
  config->addWidget(Botao(a4, "BitBtn21", QStringLiteral("salvar"), this, &TFrMontaSql::BitBtn21Click));
  config->addWidget(Botao(a4, "BitBtn50", QStringLiteral("ler"), this, &TFrMontaSql::BitBtn50Click));
  l4->addLayout(config);
  l4->addStretch();
  l4->addLayout(LinhaDeBotoes({anterior(a4, "BitBtn2"), Botao(a4, "BitBtn23", QStringLiteral("Exporta PHP"), this, &TFrMontaSql::BitBtn23Click)}));
  // toggled fires only on a change. That is why both panels are hidden explicitly here, and why
  // PreparaCamposPhp sets them from the check state again.
  connect(CheckBox15, &QCheckBox::toggled, PainelDetalhes, &QWidget::setVisible);
  connect(CheckBox16, &QCheckBox::toggled, PainelEdicao, &QWidget::setVisible);
  PainelDetalhes->setVisible(false);
  PainelEdicao->setVisible(false);
  // 5
  QWidget* a5 = CriaAba(PageControl13, "TabSheetPhp5", QStringLiteral(" examina texto "));
  auto* l5 = new QVBoxLayout(a5);
  l5->addLayout(TituloEBotoes(CriaTitulo(a5, "LabelPhpPronta", QStringLiteral("Página php pronta")),
                              {Botao(a5, "BitBtn28", QStringLiteral("&Salvar"), this, &TFrMontaSql::BitBtn28Click), anterior(a5, "BitBtn46")}));
  Memo11 = Memo(a5, "Memo11");
  l5->addWidget(Memo11, 1);
}

// Refills the three column combos with the placeholder followed by the select texts and selects
// the placeholder, which discards earlier key choices.
void TFrMontaSql::PreparaCamposPhp() {
  QStringList colunas;
  InfConsulta.ListaTextosSelect(colunas, false);
  for (QComboBox* c : {ComboBox14, ComboBox15, ComboBox17}) {
    c->clear();
    c->addItem(kSeleciona);
    c->addItems(colunas);
    c->setCurrentIndex(0);
  }
  PainelEdicao->setVisible(CheckBox16->isChecked());
  PainelDetalhes->setVisible(CheckBox15->isChecked());
}

// The key combos are captured as their full item lists, placeholder included, plus their current
// indexes. So 0 means the placeholder was left selected and -1 means no item. Only the index of
// ComboBox17 is kept. Each parameter grid gives six pairs.
OpcoesPhp TFrMontaSql::LeOpcoesPhpTela() const {
  OpcoesPhp o;
  o.InclueSecao = CheckBox9->isChecked();
  o.SomaValores = CheckBox10->isChecked();
  o.Formulario = CheckBox11->isChecked();
  o.Paginacao = CheckBox12->isChecked();
  o.PlanoContas = CheckBox13->isChecked();
  o.FiltroOpcional = CheckBox18->isChecked();
  o.Pesquisa = CheckBox17->isChecked();
  o.LigaDetalhes = CheckBox15->isChecked();
  o.LigaEdicao = CheckBox16->isChecked();
  o.Denominacao = Edit28->text();
  o.Titulo = Edit13->text();
  o.Cabecalho = Edit14->text();
  o.LinkVoltar = Edit15->text();
  o.LinkDetalhes = Edit25->text();
  o.LinkEdicao = Edit26->text();
  for (int i = 0; i < ComboBox14->count(); ++i) o.ChavesEdicao << ComboBox14->itemText(i);
  for (int i = 0; i < ComboBox15->count(); ++i) o.ChavesDetalhes << ComboBox15->itemText(i);
  o.ChaveEdicao = ComboBox14->currentIndex();
  o.ChaveDetalhes = ComboBox15->currentIndex();
  o.PosicaoOperacoes = ComboBox17->currentIndex();
  o.ParamsDetalhes = leParametros(StringGrid2);
  o.ParamsEdicao = leParametros(StringGrid3);
  for (int i = 0; i < ListBox18->count(); ++i) o.CamposPesquisa << ListBox18->item(i)->text();
  return o;
}

// The key combos are refilled from the saved lists with no current item, so a key column has to be
// picked again. ComboBox17 is emptied.
void TFrMontaSql::MostraOpcoesPhp(const OpcoesPhp& o) {
  CheckBox9->setChecked(o.InclueSecao);
  CheckBox10->setChecked(o.SomaValores);
  CheckBox11->setChecked(o.Formulario);
  CheckBox12->setChecked(o.Paginacao);
  CheckBox13->setChecked(o.PlanoContas);
  CheckBox15->setChecked(o.LigaDetalhes);
  CheckBox16->setChecked(o.LigaEdicao);
  Edit28->setText(o.Denominacao);
  Edit13->setText(o.Titulo);
  Edit14->setText(o.Cabecalho);
  Edit15->setText(o.LinkVoltar);
  Edit25->setText(o.LinkDetalhes);
  Edit26->setText(o.LinkEdicao);
  ComboBox14->clear();
  ComboBox14->addItems(o.ChavesEdicao);
  ComboBox14->setCurrentIndex(-1);
  ComboBox15->clear();
  ComboBox15->addItems(o.ChavesDetalhes);
  ComboBox15->setCurrentIndex(-1);
  ComboBox17->clear();
  mostraParametros(StringGrid2, o.ParamsDetalhes);
  mostraParametros(StringGrid3, o.ParamsEdicao);
}

// The page is built from the screen options, InfConsulta and the state of CheckBox6, and is shown
// on the last tab.
void TFrMontaSql::BitBtn23Click() {
  const QStringList pagina = GeraPaginaPhp(LeOpcoesPhpTela(), InfConsulta, CheckBox6->isChecked());
  Memo11->setPlainText(pagina.join(QLatin1Char('\n')));
  PageControl13->setCurrentIndex(4);
}

// The options are saved as text lines produced by LinhasOpcoesPhp, in the temporary directory.
void TFrMontaSql::BitBtn21Click() {
  const QString f = dialogos().arquivoParaSalvar(QStringLiteral("salvar"), DiretorioTmp(),
                                                 QStringLiteral("arquivos txt (*.txt);;todos os arquivos (*)"));
  if (!f.isEmpty()) GravaLinhasArquivo(f, LinhasOpcoesPhp(LeOpcoesPhpTela()));
}

void TFrMontaSql::BitBtn50Click() {
  const QString f = dialogos().arquivoParaAbrir(QStringLiteral("ler"), DiretorioTmp(),
                                                QStringLiteral("arquivos txt (*.txt);;todos os arquivos (*)"));
  if (f.isEmpty()) return;
  const QStringList linhas = linhasArquivo(f);
  // The first line of the file is shown as the query's name; an empty file shows an empty name.
  if (!PerguntaSimNao(QStringLiteral("le dados anteriormente salvos da consulta denominada ") + linhas.value(0))) return;
  // Starting from the screen's current options lets LeOpcoesPhp overwrite only what it reads.
  // Warnings are shown one message each, after the screen is refreshed.
  OpcoesPhp o = LeOpcoesPhpTela();
  QStringList avisos;
  LeOpcoesPhp(linhas, o, avisos);  // a file it cannot read changes nothing
  MostraOpcoesPhp(o);
  for (const QString& a : avisos) dialogos().mostraMensagem(a);
}

void TFrMontaSql::BitBtn28Click() {
  const QString f = dialogos().arquivoParaSalvar(QStringLiteral("&Salvar"), DiretorioTmp(),
                                                 QStringLiteral("paginas php (*.php);;paginas html (*.html);;todos os arquivos (*)"));
  // The finished page is written in Windows-1252, not in the encoding GravaLinhasArquivo uses for
  // the other files.
  if (!f.isEmpty()) GravaLinhasArquivoWindows1252(f, LinhasMemo(Memo11));
}
