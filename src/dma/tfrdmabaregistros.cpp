/*
 * Shows the records of one DMA import, one tab for each record type. The constructor builds every
 * tab from a fixed table: a wrapping legend, a TOTAIS group when the type lists columns to sum,
 * and a grid. It also puts a two-panel status bar on the tab of type 31. Execute stores the import
 * code and runs AbreRegistros, which binds each grid to the query for its type and that code,
 * fills the totals and sets the legends. Each time the window is shown, FormShow writes the title
 * and the server and database panels.
 */
#include "dma/tfrdmabaregistros.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "dma/consultasdma.h"
#include "ui/componentes.h"
#include "ui/dialogosjanelas.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/tela.h"
#include "ui/trabalholongo.h"

TFrDmaBaRegistros* FrDmaBaRegistros = nullptr;

namespace {

// The tabs in their order: record type, caption, grid, legend label, and for the tabs with
// totals the columns summed with their value labels.
struct DefinicaoAba {
  const char* tipo;
  const char* legenda;
  const char* grade;
  const char* rotulo;
  std::vector<std::pair<const char*, const char*>> totais;
};

// Built once, on the first call. The order of the entries is the order of the tabs, and the
// constructor relies on it to find the tab of type 31 by its index.
const std::vector<DefinicaoAba>& definicoes() {
  static const std::vector<DefinicaoAba> d = {
      {"00", "  Reg. 00  ", "DBGrid1", "Label22", {}},
      {"01", "  Reg. 01  ", "DBGrid2", "Label23", {}},
      {"08",
       "  Reg. 08  ",
       "DBGrid3",
       "Label24",
       {{"VLR_CONTABIL", "Label42"},
        {"VLR_BASECALC", "Label43"},
        {"VLR_OUTRAS", "Label44"},
        {"VLR_ICMS_RETIDO_PETROLEO", "Label45"},
        {"VLR_ICMS_RETIDO_OUTROS", "Label46"}}},
      {"09",
       "  Reg. 09  ",
       "DBGrid4",
       "Label25",
       {{"VLR_CONTABIL_NCONTRIB", "Label53"},
        {"VLR_CONTABIL_CONTRIB", "Label54"},
        {"VLR_BASECALC_NCONTRIB", "Label55"},
        {"VLR_BASECALC_CONTRIB", "Label56"},
        {"VLR_OUTRAS", "Label57"},
        {"VLR_ICMS_RETIDO", "Label58"}}},
      {"10",
       "  Reg. 10  ",
       "DBGrid5",
       "Label26",
       {{"VLR_CONTABIL", "Label62"}, {"VLR_BASECALC", "Label63"}, {"VLR_ISENTAS", "Label64"}, {"VLR_OUTRAS", "Label65"}}},
      {"11",
       "  Reg. 11  ",
       "DBGrid6",
       "Label27",
       {{"VLR_CONTABIL", "Label66"}, {"VLR_BASECALC", "Label67"}, {"VLR_ISENTAS", "Label68"}, {"VLR_OUTRAS", "Label69"}}},
      {"12", "   Reg 12    ", "DBGrid20", "Label41", {}},
      {"13", "  Reg. 13  ", "DBGrid7", "Label28", {}},
      {"14", "  Reg. 14  ", "DBGrid8", "Label29", {}},
      {"15", "  Reg. 15  ", "DBGrid9", "Label30", {}},
      {"16", "  Reg. 16  ", "DBGrid10", "Label31", {}},
      {"17", "  Reg. 17  ", "DBGrid11", "Label32", {}},
      {"18", "  Reg. 18  ", "DBGrid12", "Label33", {}},
      {"19", "  Registro 19  ", "DBGrid13", "Label34", {}},
      {"20", "  Registro 20  ", "DBGrid14", "Label35", {}},
      {"21", "  Registro 21  ", "DBGrid15", "Label36", {}},
      {"22", "  Registro 22  ", "DBGrid16", "Label37", {}},
      {"30", "  Registro 30  ", "DBGrid17", "Label38", {}},
      {"31", "  Registro 31  ", "DBGrid18", "Label39", {}},
      {"99", "  Reg. 99  ", "DBGrid19", "Label40", {}},
  };
  return d;
}

}  // namespace

TFrDmaBaRegistros::TFrDmaBaRegistros(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrDmaBaRegistros"), QString(), parent) {
  BotaoRetornar->hide();
  nomeParaMensagens_ = QStringLiteral("Edita Registros da Importação Selecionada");
  // The window's own page holder gives its name to the tabs of the registers.
  JanelaModulo::PageControl1->setObjectName(QStringLiteral("PaginasJanela"));
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  QWidget* pagina = JanelaModulo::PageControl1->widget(0);

  BitBtn1 = CriaBotao(pagina, "BitBtn1", QStringLiteral("&Retornar"));
  auto* topo = new QVBoxLayout;
  topo->addWidget(CriaTituloPagina(pagina, "Label1", QStringLiteral("Edita Registros da Importação Selecionada")));
  topo->addLayout(TituloEBotoes(CriaTitulo(pagina, "Label2", QStringLiteral("dados da importação")), {BitBtn1}));
  l->addLayout(topo);

  // This QTabWidget holds the twenty register tabs; AbreRegistros later selects its first tab.
  PageControl1 = Cria<QTabWidget>(pagina, "PageControl1");
  l->addWidget(PageControl1, 1);
  for (const DefinicaoAba& d : definicoes()) {
    Aba a;
    a.tipo = QString::fromLatin1(d.tipo);
    a.pagina = CriaAba(PageControl1, (QByteArray("TabSheetReg") + d.tipo).constData(), QString::fromLatin1(d.legenda));
    auto* p = new QVBoxLayout(a.pagina);
    a.legenda = CriaTitulo(a.pagina, d.rotulo, QString());
    a.legenda->setWordWrap(true);  // a long legend takes lines, not the window's width
    p->addWidget(a.legenda);
    if (!d.totais.empty()) {
      auto* grupo = new QGroupBox(QStringLiteral(" TOTAIS "), a.pagina);
      auto* g = new QGridLayout(grupo);
      int c = 0;
      // Each summed column puts its name in row 0 and its value label in row 1 of the same grid
      // column. colunasTotais and totais grow together, so index i in one matches index i in the
      // other.
      for (const auto& [coluna, rotulo] : d.totais) {
        g->addWidget(new QLabel(QString::fromLatin1(coluna), grupo), 0, c, Qt::AlignRight);
        QLabel* v = CriaRotulo(grupo, rotulo, FormataValorDecimal(0));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(v, 1, c++);
        a.colunasTotais << QString::fromLatin1(coluna);
        a.totais.push_back(v);
      }
      // Stretching the empty column after the last total keeps the totals packed to the left.
      g->setColumnStretch(c, 1);
      p->addWidget(grupo);
    }
    a.grade = CriaGrade(a.pagina, d.grade);
    p->addWidget(a.grade, 1);
    abas_.push_back(a);
  }
  // The connection, seen on the last tab of type 31.
  QWidget* aba31 = abas_[size_t(definicoes().size()) - 2].pagina;
  StatusBar1 = Cria<QStatusBar>(aba31, "StatusBar1");
  // The server's panel 200 pixels wide; the database's takes the rest.
  for (int estica : {0, 1}) {
    auto* painel = new QLabel(StatusBar1);
    if (!estica) painel->setFixedWidth(200);
    else painel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long path does not widen the window
    StatusBar1->addWidget(painel, estica);
    PaineisStatus.push_back(painel);
  }
  aba31->layout()->addWidget(StatusBar1);

  LigaNaFronteira(BitBtn1, &QPushButton::clicked, this, &TFrDmaBaRegistros::BitBtn1Click);
}

// For example, codigo 42 becomes "42", the code every tab's query filters on.
void TFrDmaBaRegistros::Execute(int codigo) {
  CodImporta = QString::number(codigo);
  {
    // Twenty queries, run as long work in the window that asked for them, before this one shows.
    TrabalhoLongo trabalho(QApplication::activeWindow());
    try {
      AbreRegistros();
    } catch (...) {
      // The window does not open: the tabs filled before the failure give their queries back.
      DevolveConsultasDaJanela(this);
      throw;
    }
  }
  JanelaModulo::Execute();
}

void TFrDmaBaRegistros::abreAba(Aba& a) {
  // Closes the query the grid held from an earlier import before it is bound to the one for the
  // current CodImporta.
  FechaQueryGenerico(a.grade);
  LigaGrade(a.grade, CadDmaReg(*dmdbMovra, a.tipo, CodImporta));
  if (!a.colunasTotais.isEmpty()) {
    // The sums come back in the order of colunasTotais, so each goes into the label at the same
    // index.
    const std::vector<ValorExato> somas = SomasDasColunas(*DataSourceDaGrade(a.grade)->dataSet(), a.colunasTotais);
    for (size_t i = 0; i < somas.size(); ++i) a.totais[i]->setText(somas[i].Formatado());
  }
  // Caps each column at 300 pixels, so a long text field does not widen the grid.
  LimitaTamanhoColunaDBGrid(a.grade, 300);
}

void TFrDmaBaRegistros::AbreRegistros() {
  for (Aba& a : abas_) abreAba(a);
  // The legends are set only after every grid has opened, so a failure part way through leaves
  // them unset.
  for (Aba& a : abas_) a.legenda->setText(LegendaTipoRegistroDma(a.tipo));
  // Each Execute opens on the tab of type 00, whatever tab was current before.
  PageControl1->setCurrentIndex(0);
}

void TFrDmaBaRegistros::BitBtn1Click() { reject(); }

void TFrDmaBaRegistros::FormShow() {
  setWindowTitle(TituloDeJanela(TituloVersaoPrograma()));
  // Panel 0 is the fixed 200-pixel panel and panel 1 is the stretching one, in the order the
  // constructor added them.
  PaineisStatus[0]->setText(dmdbMovra->PegaServidor());
  PaineisStatus[1]->setText(dmdbMovra->PegaDiretorioDados() + QStringLiteral("  -  ") + dmdbMovra->PegaArquivoDb());
}

void TFrDmaBaRegistros::showEvent(QShowEvent* e) {
  JanelaModulo::showEvent(e);
  // Runs after the base handling on every show, so the panels are rewritten each time the window
  // opens.
  FormShow();
}
