#include "dma/tfrdmabahia.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "core/leitorlinhas.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "core/sinais.h"
#include "dma/consultasdma.h"
#include "dma/importadma.h"
#include "dma/layoutsdma.h"
#include "dma/tfrcadastros.h"
#include "dma/tfrdmabaregistros.h"
#include "fb/error.h"
#include "fb/text1252.h"
#include "ui/componentes.h"
#include "ui/exportacsvgrade.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/trabalholongo.h"

TFrDmaBahia* FrDmaBahia = nullptr;

namespace {

// A value label of a totals group: right-aligned.
QLabel* valor(QWidget* pai, const char* nome) {
  QLabel* r = CriaRotulo(pai, nome, FormataValorDecimal(0));
  r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r->setMinimumWidth(120);
  return r;
}

// The page's title, its row of buttons and its grid.
QVBoxLayout* cabecalhoDaPagina(QWidget* pagina, const char* nomeTitulo, const QString& titulo,
                               std::initializer_list<QPushButton*> botoes) {
  auto* l = new QVBoxLayout(pagina);
  l->addLayout(TituloEBotoes(CriaTitulo(pagina, nomeTitulo, titulo), botoes));
  return l;
}

}  // namespace

TFrDmaBahia::TFrDmaBahia(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrDmaBahia"),
                   CabecalhoModulo{QStringLiteral("DMA - BAHIA"), Qt::blue, Qt::cyan, QPoint(0, 3)}, parent) {
  BotaoRetornar->hide();  // every page has its own way back

  // Menu.
  TabSheet1 = CriaPagina(PageControl1, "TabSheet1");
  {
    auto* l = new QVBoxLayout(TabSheet1);
    Button2 = CriaBotao(TabSheet1, "Button2", QStringLiteral("Ver Layouts"));
    Button12 = CriaBotao(TabSheet1, "Button12", QStringLiteral("Importar Arquivo DMA.txt"));
    Button5 = CriaBotao(TabSheet1, "Button5", QStringLiteral("Consulta DMAs Importadas"));
    Button6 = CriaBotao(TabSheet1, "Button6", QStringLiteral("Saldos Mensais DMA"));
    Button9 = CriaBotao(TabSheet1, "Button9", QStringLiteral("Comparativo Mensal Entreadas - Saídas"));
    BitBtn1 = CriaBotao(TabSheet1, "BitBtn1", QStringLiteral("&Retornar"));
    for (QPushButton* b : {Button2, Button12, Button5, Button6, Button9, BitBtn1}) {
      b->setFixedSize(320, 40);
      l->addWidget(b);
    }
    l->addStretch();
  }

  // Imported DMAs.
  TabSheet3 = CriaPagina(PageControl1, "TabSheet3");
  {
    auto* l = new QVBoxLayout(TabSheet3);
    PageControlTab3 = Cria<QStackedWidget>(TabSheet3, "PageControlTab3");
    l->addWidget(PageControlTab3);
    TabSheet3_1 = CriaPagina(PageControlTab3, "TabSheet3_1");
    BitBtn3 = CriaBotao(TabSheet3_1, "BitBtn3", QStringLiteral("&Retornar"));
    QVBoxLayout* p = cabecalhoDaPagina(TabSheet3_1, "Label1", QStringLiteral("EDITA DADOS DAS DMA´s IMPORTADAS"), {BitBtn3});
    p->addWidget(CriaRotulo(TabSheet3_1, "Label2",
                            QStringLiteral("Abaixo, selecione a importação da DMA que pretende editar")));
    DBGrid2 = CriaGrade(TabSheet3_1, "DBGrid2");
    p->addWidget(DBGrid2, 1);
  }

  // Monthly ICMS balances.
  TabSheet4 = CriaPagina(PageControl1, "TabSheet4");
  {
    BitBtn4 = CriaBotao(TabSheet4, "BitBtn4", QStringLiteral("&Retornar"));
    Button7 = CriaBotao(TabSheet4, "Button7", QStringLiteral("&Exporta Planilha"));
    QVBoxLayout* l = cabecalhoDaPagina(TabSheet4, "Label3", QStringLiteral("SALDOS APURAÇÃO ICMS"), {BitBtn4, Button7});
    auto* grupo = Cria<QGroupBox>(TabSheet4, "GroupBox1", QStringLiteral(" TOTAIS "));
    auto* g = new QGridLayout(grupo);
    QLabel** rotulos[] = {&Labelx1, &Labelx2, &Labelx3, &Labelx4, &Labelx5, &Labelx6, &Labelx7};
    const char* nomes[] = {"Labelx1", "Labelx2", "Labelx3", "Labelx4", "Labelx5", "Labelx6", "Labelx7"};
    for (int i = 0; i < 7; ++i) {
      g->addWidget(new QLabel(ColunasTotaisSaldosDma()[i], grupo), 0, i, Qt::AlignRight);
      *rotulos[i] = valor(grupo, nomes[i]);
      g->addWidget(*rotulos[i], 1, i);
    }
    l->addWidget(grupo);
    DBGrid3 = CriaGrade(TabSheet4, "DBGrid3");
    l->addWidget(DBGrid3, 1);
  }

  // Entries against exits.
  TabSheet5 = CriaPagina(PageControl1, "TabSheet5");
  {
    BitBtn5 = CriaBotao(TabSheet5, "BitBtn5", QStringLiteral("&Retornar"));
    Button10 = CriaBotao(TabSheet5, "Button10", QStringLiteral("&Exporta Planilha"));
    QVBoxLayout* l =
        cabecalhoDaPagina(TabSheet5, "Label4", QStringLiteral("COMPARATIVO ENTRADAS - SAÍDAS"), {BitBtn5, Button10});
    auto* grupo = Cria<QGroupBox>(TabSheet5, "GroupBox2", QStringLiteral(" TOTAIS "));
    auto* g = new QGridLayout(grupo);
    Label9 = valor(grupo, "Label9");
    Label10 = valor(grupo, "Label10");
    Label11 = valor(grupo, "Label11");
    Label12 = valor(grupo, "Label12");
    QLabel* cabecalhos[] = {Label9, Label10, Label11, Label12};
    for (int c = 0; c < 4; ++c) {
      cabecalhos[c]->clear();
      g->addWidget(cabecalhos[c], 0, c + 1);
    }
    const QString linhas[] = {QStringLiteral("ENTRADAS:"), QStringLiteral("SAÍDAS:"), QStringLiteral("SALDOS:")};
    Labelx1_[0] = nullptr;
    for (int r = 0; r < 3; ++r) {
      g->addWidget(new QLabel(linhas[r], grupo), r + 1, 0, Qt::AlignRight);
      for (int c = 0; c < 4; ++c) {
        const int n = r * 4 + c + 1;
        Labelx1_[n] = valor(grupo, QStringLiteral("Labelx1_%1").arg(n).toLatin1().constData());
        g->addWidget(Labelx1_[n], r + 1, c + 1);
      }
    }
    g->setColumnStretch(5, 1);
    l->addWidget(grupo);
    DBGrid4 = CriaGrade(TabSheet5, "DBGrid4");
    l->addWidget(DBGrid4, 1);
  }

  // Import: the list of imported files and the text of a file.
  TabSheet6 = CriaPagina(PageControl1, "TabSheet6");
  {
    auto* l = new QVBoxLayout(TabSheet6);
    l->addWidget(CriaTituloPagina(TabSheet6, "Label5", QStringLiteral("IMPORTAR ARQUIVO DMA (TXT)")));
    PageControlTab6 = Cria<QStackedWidget>(TabSheet6, "PageControlTab6");
    l->addWidget(PageControlTab6, 1);
    TabSheet6_1 = CriaPagina(PageControlTab6, "TabSheet6_1");
    BitBtn6 = CriaBotao(TabSheet6_1, "BitBtn6", QStringLiteral("&Retornar"));
    Button11 = CriaBotao(TabSheet6_1, "Button11", QStringLiteral("Importar Novo"));
    Button13 = CriaBotao(TabSheet6_1, "Button13", QStringLiteral("Ver Texto do Arquivo"));
    QVBoxLayout* p =
        cabecalhoDaPagina(TabSheet6_1, "Label6", QStringLiteral("ARQUIVOS JÁ IMPORTADOS"), {BitBtn6, Button11, Button13});
    auto* contagem = new QHBoxLayout;
    contagem->addWidget(new QLabel(QStringLiteral("LINHAS LIDAS: "), TabSheet6_1));
    LabelLinhas = CriaRotulo(TabSheet6_1, "LabelLinhas");
    contagem->addWidget(LabelLinhas);
    contagem->addStretch();
    p->addLayout(contagem);
    DBGrid5 = CriaGrade(TabSheet6_1, "DBGrid5");
    p->addWidget(DBGrid5, 1);

    TabSheet6_2 = CriaPagina(PageControlTab6, "TabSheet6_2");
    BitBtn7 = CriaBotao(TabSheet6_2, "BitBtn7", QStringLiteral("&Retornar"));
    QVBoxLayout* t = cabecalhoDaPagina(TabSheet6_2, "Label7", QStringLiteral("VER TEXTO DO ARQUIVO SELECIONADO"), {BitBtn7});
    ListBox3 = Cria<QListWidget>(TabSheet6_2, "ListBox3");
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    ListBox3->setFont(fixa);
    t->addWidget(ListBox3, 1);
  }

  LigaBotoesNaFronteira<TFrDmaBahia>(
      this, {{Button2, &TFrDmaBahia::Button2Click},   {Button12, &TFrDmaBahia::Button12Click},
             {Button5, &TFrDmaBahia::Button5Click},   {Button6, &TFrDmaBahia::Button6Click},
             {Button9, &TFrDmaBahia::Button9Click},   {BitBtn1, &TFrDmaBahia::BitBtn1Click},
             {BitBtn3, &TFrDmaBahia::BitBtn3Click},   {BitBtn4, &TFrDmaBahia::BitBtn4Click},
             {Button7, &TFrDmaBahia::Button7Click},   {BitBtn5, &TFrDmaBahia::BitBtn5Click},
             {Button10, &TFrDmaBahia::Button10Click}, {BitBtn6, &TFrDmaBahia::BitBtn6Click},
             {Button11, &TFrDmaBahia::Button11Click}, {Button13, &TFrDmaBahia::Button13Click},
             {BitBtn7, &TFrDmaBahia::BitBtn7Click}});
  LigaNaFronteira(DBGrid2, &QTableView::doubleClicked, this, &TFrDmaBahia::DBGrid2DblClick);
  LigaNaFronteira(ListBox3, &QListWidget::itemDoubleClicked, this, &TFrDmaBahia::ListBox3DblClick);
  PageControl1->setCurrentIndex(0);
}

void TFrDmaBahia::mostra(QWidget* pagina, QStackedWidget* interno, QWidget* paginaInterna) {
  PageControl1->setCurrentWidget(pagina);
  if (interno && paginaInterna) interno->setCurrentWidget(paginaInterna);
}

void TFrDmaBahia::keyPressEvent(QKeyEvent* e) {
  // Esc presses the way back of the page in view; on the menu it closes the window.
  if (e->key() == Qt::Key_Escape) {
    QWidget* atual = PageControl1->currentWidget();
    QPushButton* volta = nullptr;
    if (atual == TabSheet3) volta = BitBtn3;
    else if (atual == TabSheet4) volta = BitBtn4;
    else if (atual == TabSheet5) volta = BitBtn5;
    else if (atual == TabSheet6) volta = PageControlTab6->currentWidget() == TabSheet6_2 ? BitBtn7 : BitBtn6;
    if (volta) {
      volta->click();
      return;
    }
  }
  JanelaModulo::keyPressEvent(e);
}

int TFrDmaBahia::Execute() {
  try {
    RemoveImportacoesSemLinhasDma(*dmdbMovra);
  } catch (const std::exception&) {
    // A database that cannot be cleaned now is cleaned by the next import; the window opens.
  }
  return JanelaModulo::Execute();
}

void TFrDmaBahia::BitBtn1Click() { reject(); }

void TFrDmaBahia::Button2Click() { FrCadastros->Execute(); }

// --- Import ---

QString TFrDmaBahia::EscolheArquivoDma() {
  static QString pasta;
  const QString arquivo =
      dialogos().arquivoParaAbrir(QStringLiteral("Arquivo DMA"), pasta.isEmpty() ? DiretorioPrograma() : pasta,
                                  QStringLiteral("arquivos textos (*.txt);;todos os arquivos (*)"));
  if (!arquivo.isEmpty()) pasta = QFileInfo(arquivo).path();
  return arquivo;
}

void TFrDmaBahia::ExibeArquivosImportados() {
  TrabalhoLongo trabalho(this);
  FechaQueryGenerico(DBGrid5);
  LigaGrade(DBGrid5, DmaCadImportacao(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid5, 300);
  mostra(TabSheet6, PageControlTab6, TabSheet6_1);
}

void TFrDmaBahia::Button12Click() {
  LabelLinhas->clear();
  ExibeArquivosImportados();
}

void TFrDmaBahia::Button11Click() {
  const QString caminho = EscolheArquivoDma();
  if (caminho.isEmpty()) return;
  // Whatever the attempt ends in (refused, declined, cancelled during the wait for another
  // program, stopped, imported), the list then shows what the database holds: the imports
  // another program made meanwhile too. Not once a signal ends the program, nor after a failure
  // of the database itself, which a query would only meet again.
  QString mensagem;
  try {
    mensagem = TentaImportarDma(caminho);
  } catch (const std::exception& e) {
    if (!SinalRecebido() && fb::causeOf(e) == fb::Cause::Statement) {
      try {
        ExibeArquivosImportados();
      } catch (const std::exception&) {
        // The failure the user reads is the import's.
      }
    }
    throw;
  }
  ExibeArquivosImportados();
  dialogos().mostraMensagem(mensagem);
}

QString TFrDmaBahia::TentaImportarDma(const QString& caminho) {
  // Refused before the question, so that neither an answer nor a wait for another program's
  // import comes first: a folder or a name longer than the header row keeps, and a name imported
  // before. The file's name decides, whatever its folder: a DMA is imported once. An import that
  // never reached its end (the program was ended during it) left only its header row, which goes.
  // The import checks the name again once no other program imports into the database
  // (ImportacaoRecusada, shown as a message).
  if (const QString recusa = RecusaCaminhoDoCabecalho(*dmdbMovra, QStringLiteral("DMA_111_IMPORTA"),
                                                      QStringLiteral("DIR_ARQUIVO"), QStringLiteral("NOME_ARQUIVO"), caminho);
      !recusa.isEmpty())
    return recusa;
  const QString nome = QFileInfo(caminho).fileName();
  if (const QString recusa = RecusaDmaJaImportada(ImportacaoDmaAnterior(*dmdbMovra, nome), nome); !recusa.isEmpty())
    return recusa;
  const std::optional<QString> observacoes = ImportaArquivoDma(caminho);
  if (!observacoes) return QStringLiteral("importação cancelada: nada do arquivo %1 foi gravado.").arg(nome);
  return QStringLiteral("operação concluída") + (observacoes->isEmpty() ? QString() : QStringLiteral("\n\n") + *observacoes);
}

namespace {

// Why a count cannot store a line read two ways, a sentence for each: " Contando caracteres, a
// linha 1 não pode ser gravada: …".
QString porQueNaoGrava(const LinhaEmDuasLeiturasDma& linha) {
  QString texto;
  for (ContagemDma c : {ContagemDma::Caracteres, ContagemDma::Bytes})
    if (const QString& motivo = linha.naoGrava[int(c)]; !motivo.isEmpty())
      texto += QStringLiteral(" Contando %1, a linha %2 não pode ser gravada: %3.")
                   .arg(c == ContagemDma::Caracteres ? QStringLiteral("caracteres") : QStringLiteral("bytes"))
                   .arg(linha.numero)
                   .arg(motivo);
  return texto;
}

// The question for a file of UTF-8 in which some line's two readings give values apart, and the
// file's count as the user answers ("Caracteres", "Bytes"); none on "Cancelar". The line shown, its
// fields side by side as each count cuts them, is the first both counts can store: its values tell
// which count is right. A line one count cannot store may be damaged: it is named, with why, and
// never shown as pointing to the other count; where no line both counts can store exists, it is
// the one shown, and the question says that nothing tells.
std::optional<ContagemDma> PerguntaContagem(const QString& caminho, const ContagemArquivoDma& contagem) {
  const LinhaEmDuasLeiturasDma& primeira = *contagem.PrimeiraEmDuasLeituras();
  const std::optional<LinhaEmDuasLeiturasDma>& gravavel = contagem.PrimeiraGravavelDasDuasManeiras();
  const LinhaEmDuasLeiturasDma& linha = gravavel ? *gravavel : primeira;
  const auto citado = [](const QString& v) {
    return v.isEmpty() ? QStringLiteral("(vazio)") : QLatin1Char('"') + v + QLatin1Char('"');
  };
  QList<QStringList> tabela = {
      {QStringLiteral("Campo"), QStringLiteral("Contando caracteres"), QStringLiteral("Contando bytes")},
      {QStringLiteral("(a linha tem)"), fb::characters(linha.caracteres), fb::thousands(linha.bytes) + QStringLiteral(" bytes")}};
  for (const CampoEmDuasLeiturasDma& c : linha.campos) tabela.push_back({c.coluna, citado(c.emCaracteres), citado(c.emBytes)});
  QString sobreALinha;
  if (gravavel) {
    sobreALinha = QStringLiteral("A linha %1 (registro do tipo %2) pode ser gravada das duas maneiras, com os valores "
                                 "diferentes que os campos abaixo mostram: eles dizem qual contagem é a certa (um "
                                 "campo lido fora do lugar ganha brancos, perde algarismos ou traz os do vizinho).")
                      .arg(linha.numero)
                      .arg(linha.tipo);
    if (primeira.numero != gravavel->numero)
      sobreALinha += QStringLiteral(" A linha %1 (registro do tipo %2), antes dela, também é lida de duas maneiras.%3 "
                                    "Ela pode estar danificada, e isso não diz como o arquivo conta as suas colunas.")
                         .arg(primeira.numero)
                         .arg(primeira.tipo, porQueNaoGrava(primeira));
  } else {
    sobreALinha = QStringLiteral("A linha %1 (registro do tipo %2) é a primeira que dá valores diferentes lida de uma "
                                 "maneira e da outra, nos campos abaixo, mas nenhuma linha do arquivo pode ser gravada "
                                 "das duas maneiras com valores diferentes, que mostrariam qual contagem é a certa.%3 "
                                 "Ela pode estar danificada, e isso não diz como o arquivo conta as suas colunas.")
                      .arg(linha.numero)
                      .arg(linha.tipo, porQueNaoGrava(linha));
  }
  const QString texto =
      QStringLiteral("O arquivo %1 está em UTF-8, e nada nele diz se as colunas dos seus campos contam caracteres ou "
                     "bytes: o programa que o escreveu pode ter completado cada campo com brancos contando um ou "
                     "outro, e as duas contagens diferem onde há letras acentuadas. %2\n\n"
                     "Como o arquivo conta as suas colunas? Todo ele será lido assim, e uma linha que não caiba nessa "
                     "contagem será recusada. Cancelar não importa nada.")
          .arg(QFileInfo(caminho).fileName(), sobreALinha);
  switch (dialogos().escolhe(texto, QStringLiteral("Colunas do arquivo DMA"),
                             {QStringLiteral("Caracteres"), QStringLiteral("Bytes"), QStringLiteral("Cancelar")},
                             tabela)) {
    case 0:
      return ContagemDma::Caracteres;
    case 1:
      return ContagemDma::Bytes;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<QString> TFrDmaBahia::ImportaArquivoDma(const QString& caminho) {
  LabelLinhas->clear();  // a "Não" leaves no count of the import before
  if (!PerguntaSimNao(QStringLiteral("importa a DMA do texto ") + caminho)) return QString();
  ImportadorDma importador(*dmdbMovra);
  // How a file of UTF-8 counts its columns, read before anything is stored: where nothing in the
  // file tells, the user does, and the import reads the whole file so.
  std::optional<ContagemArquivoDma> contagem;
  {
    TrabalhoLongo trabalho(this);
    contagem = ContagemDoArquivoDma(caminho);
  }
  if (contagem && !contagem->Contagem() && contagem->PrimeiraEmDuasLeituras()) {
    importador.ContagemEscolhida = PerguntaContagem(caminho, *contagem);
    if (!importador.ContagemEscolhida) return std::nullopt;
  }
  {
    TrabalhoLongo trabalho(this);
    AcompanhaImportacao(trabalho, LabelLinhas, importador);
    importador.Importa(caminho);
  }
  CodImporta = importador.CodImporta;
  return importador.Completa ? importador.Relatorio : importador.MensagemFinal;
}

void TFrDmaBahia::BitBtn6Click() {
  FechaQueryGenerico(DBGrid5);
  mostra(TabSheet1);
}

void TFrDmaBahia::Button13Click() {
  const QString caminho = EscolheArquivoDma();
  if (caminho.isEmpty()) return;
  // Each line shows as written: a line of UTF-8 as UTF-8, any other as Windows-1252, but for text
  // pasted in UTF-8 into it, shown as UTF-8 too. Its bytes stay with it, for its fields' cut.
  LeitorLinhas leitor;
  if (!leitor.abre(caminho)) throw fb::Error(leitor.erro());
  ListBox3->clear();
  contagemDoTexto_ = ContagemDoArquivoDma(caminho);
  QByteArray bytes;
  while (leitor.proxima(bytes)) {
    auto* item = new QListWidgetItem(fb::decodeSequences(bytes), ListBox3);
    item->setData(Qt::UserRole, bytes);
  }
  mostra(TabSheet6, PageControlTab6, TabSheet6_2);
}

void TFrDmaBahia::BitBtn7Click() { mostra(TabSheet6, PageControlTab6, TabSheet6_1); }

void TFrDmaBahia::ListBox3DblClick() {
  // The line read as the import reads it: a line of Windows-1252 with UTF-8 text in a field is
  // refused, naming the field, as the import refuses it.
  if (QListWidgetItem* item = ListBox3->currentItem()) {
    fb::Utf8Kind tipo;
    const QString linha = fb::decodeLineIn1252(item->data(Qt::UserRole).toByteArray(), &tipo);
    DesmontaLinhaDma(linha, tipo == fb::Utf8Kind::Multibyte);
  }
}

void TFrDmaBahia::DesmontaLinhaDma(const QString& linha, bool emUtf8) {
  const LayoutDma* layout = LayoutDoTipoDma(TipoRegistroDma(linha));
  if (!layout) {
    dialogos().mostraMensagem(QStringLiteral("falta desmontar o regiastro abaixo:\n\n") + linha);
    return;
  }
  // The fields as the import cuts them: a line of a file of UTF-8 as the file counts its columns.
  const QStringList campos =
      CamposLinhaDma(linha, *layout, emUtf8, nullptr, contagemDoTexto_ ? &*contagemDoTexto_ : nullptr);
  QStringList posicoes;
  for (const CampoDma& c : layout->campos)
    posicoes << NumeroComZerosEsquerda(c.inicio, 3) + QStringLiteral(" --> ") + NumeroComZerosEsquerda(c.largura, 3);
  dialogos().mostraMensagem(linha + QStringLiteral("\n\n") + (posicoes + campos).join(QStringLiteral("\r\n")) +
                            QStringLiteral("\r\n"));
}

// --- Consultations ---
// Each runs as long work: the wait cursor while it runs, and what is clicked meanwhile does not
// act on the page it opens.

void TFrDmaBahia::ExibeImportacoesDma() {
  TrabalhoLongo trabalho(this);
  FechaQueryGenerico(DBGrid2);
  LigaGrade(DBGrid2, DmaCadImportacao(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid2, 300);
  MarcaPrimeiraLinha(DBGrid2);
  mostra(TabSheet3, PageControlTab3, TabSheet3_1);
  DBGrid2->setFocus();
}

void TFrDmaBahia::Button5Click() { ExibeImportacoesDma(); }

void TFrDmaBahia::DBGrid2DblClick() {
  // An empty list has no import to open.
  bool numero = false;
  const int codigo = TextoDaLinhaAtual(DBGrid2, QStringLiteral("CODIGO")).toInt(&numero);
  if (numero) FrDmaBaRegistros->Execute(codigo);
}

void TFrDmaBahia::BitBtn3Click() {
  FechaQueryGenerico(DBGrid2);
  mostra(TabSheet1);
}

void TFrDmaBahia::Button6Click() {
  TrabalhoLongo trabalho(this);
  FechaQueryGenerico(DBGrid3);
  LigaGrade(DBGrid3, DMACsSaldosApura(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid3, 200);
  const std::vector<ValorExato> somas = SomasDasColunas(*DataSourceDaGrade(DBGrid3)->dataSet(), ColunasTotaisSaldosDma());
  QLabel* rotulos[] = {Labelx1, Labelx2, Labelx3, Labelx4, Labelx5, Labelx6, Labelx7};
  for (int i = 0; i < 7; ++i) rotulos[i]->setText(somas[size_t(i)].Formatado());
  MarcaPrimeiraLinha(DBGrid3);
  mostra(TabSheet4);
}

void TFrDmaBahia::BitBtn4Click() {
  FechaQueryGenerico(DBGrid3);
  mostra(TabSheet1);
}

void TFrDmaBahia::Button7Click() { ExportaCsvDaGrade(DBGrid3, QStringLiteral("PlanilhaApuraIcmsDMA.csv")); }

void TFrDmaBahia::Button9Click() {
  TrabalhoLongo trabalho(this);
  FechaQueryGenerico(DBGrid4);
  LigaGrade(DBGrid4, DMA_CsComparEntSai(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid4, 200);
  const std::vector<ValorExato> s = SomasDasColunas(*DataSourceDaGrade(DBGrid4)->dataSet(), ColunasTotaisComparacaoDma());
  const QString titulos[] = {QStringLiteral("CONTABIL"), QStringLiteral("BASECALC"), QStringLiteral("ISENTAS"),
                             QStringLiteral("OUTRAS")};
  QLabel* cabecalhos[] = {Label9, Label10, Label11, Label12};
  for (size_t c = 0; c < 4; ++c) {
    cabecalhos[c]->setText(titulos[c]);
    Labelx1_[c + 1]->setText(s[c].Formatado());
    Labelx1_[c + 5]->setText(s[c + 4].Formatado());
    Labelx1_[c + 9]->setText((s[c] - s[c + 4]).Formatado());
  }
  MarcaPrimeiraLinha(DBGrid4);
  mostra(TabSheet5);
}

void TFrDmaBahia::BitBtn5Click() {
  FechaQueryGenerico(DBGrid4);
  mostra(TabSheet1);
}

void TFrDmaBahia::Button10Click() { ExportaCsvDaGrade(DBGrid4, QStringLiteral("DMA_ComparaEntradasSaidas.csv")); }
