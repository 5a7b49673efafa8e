// Every window and box of the program on the smallest screen it is made for, 1024x768, at 96 and at
// 120 dpi (Qt draws 120 dpi at a scale of 1.25: a screen of 819x614 of its pixels): each one's frame
// (its title bar and close button) inside the screen's free area, every button of its own in view
// (those of content wider than the window once scrolled to), the layout's minimum no larger than
// the window (content squeezed below it is cut), and a message's text wrapped inside its widget.
// The screen and its dpi are set when the application starts, so the test runs itself again on
// each screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "app/tfrinisped2.h"
#include "core/importador.h"
#include "dma/arquivo_dma.h"
#include "dma/importadma.h"
#include "dma/tfrcadastros.h"
#include "dma/tfrdmabaregistros.h"
#include "efd_contrib/tfrinfdeclarante.h"
#include "sqlbuilder/tfrmensmontasql.h"
#include "support/banco_teste.h"
#include "support/modal.h"
#include "ui/aparencia.h"
#include "ui/dialogosjanelas.h"
#include "ui/janelamodulo.h"
#include "ui/trabalholongo.h"
#include "fb/abertura.h"
#include "ui/tfrmenssped.h"

namespace {

const char* kMarca = "SPED_TESTE_JANELAS_NA_TELA";

QString retangulo(const QRect& r) {
  return QStringLiteral("%1x%2 em (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// What of the window shown lies outside its screen or is cut; empty when all of it can be seen.
QStringList ForaDaTela(QWidget* janela, const QString& nome) {
  QStringList faltas;
  QCoreApplication::processEvents();
  // At a scale that is not whole the screen's last pixel is a fraction of one: a frame may reach it.
  const qreal escala = janela->screen()->devicePixelRatio();
  const int fracao = escala == qreal(int(escala)) ? 0 : 1;
  const QRect area = janela->screen()->availableGeometry().adjusted(0, 0, fracao, fracao);
  const auto falta = [&](const QString& t) { faltas << nome + QStringLiteral(": ") + t; };
  if (!area.contains(janela->frameGeometry()))
    falta(QStringLiteral("moldura %1 fora da tela %2").arg(retangulo(janela->frameGeometry()), retangulo(area)));
  if (QLayout* l = janela->layout(); l && (l->totalMinimumSize().width() > janela->width() ||
                                           l->totalMinimumSize().height() > janela->height()))
    falta(QStringLiteral("conteúdo de no mínimo %1x%2 numa janela de %3x%4")
              .arg(l->totalMinimumSize().width())
              .arg(l->totalMinimumSize().height())
              .arg(janela->width())
              .arg(janela->height()));
  for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
    // A grid's corner button is part of the grid.
    if (!b->isVisible() || b->window() != janela || qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;
    // One in content wider or taller than the window is in view once scrolled to.
    for (QWidget* w = b->parentWidget(); w && w != janela; w = w->parentWidget())
      if (auto* rolavel = qobject_cast<QScrollArea*>(w)) rolavel->ensureWidgetVisible(b, 0, 0);
    QCoreApplication::processEvents();
    const QRect naTela(b->mapToGlobal(QPoint(0, 0)), b->size());
    if (!area.contains(naTela) || b->visibleRegion().boundingRect() != b->rect())
      falta(QStringLiteral("botão %1 \"%2\" fora de vista (%3)").arg(b->objectName(), b->text(), retangulo(naTela)));
  }
  // A message's text (not one of the content that scrolls in the window): wrapped at its
  // widget's width, the widget inside the window.
  for (QAbstractScrollArea* t : janela->findChildren<QAbstractScrollArea*>()) {
    auto* edicao = qobject_cast<QTextEdit*>(t);
    auto* simples = qobject_cast<QPlainTextEdit*>(t);
    if ((!edicao && !simples) || !t->isVisible() || t->window() != janela) continue;
    bool rola = false;
    for (QWidget* w = t->parentWidget(); w != janela; w = w->parentWidget()) rola = rola || qobject_cast<QScrollArea*>(w);
    if (rola) continue;
    const QRect r(t->mapTo(janela, QPoint(0, 0)), t->size());
    if (!janela->rect().contains(r)) falta(QStringLiteral("texto %1 cortado na borda (%2)").arg(t->objectName(), retangulo(r)));
    if (simples && simples->lineWrapMode() == QPlainTextEdit::NoWrap) continue;  // scrolls sideways
    const qreal largura = edicao ? edicao->document()->size().width() : simples->document()->size().width();
    if (largura > t->viewport()->width())
      falta(QStringLiteral("texto %1 de %2 pixels numa largura de %3").arg(t->objectName()).arg(largura).arg(t->viewport()->width()));
  }
  return faltas;
}

// Each page of a module window in turn (the stack of its pages): the buttons differ from page to page.
QStringList ForaDaTelaEmCadaPagina(QDialog* d, const QString& nome) {
  QStringList faltas;
  auto* janela = qobject_cast<JanelaModulo*>(d);
  if (!janela) return ForaDaTela(d, nome);
  for (int i = 0; i < janela->PageControl1->count(); ++i) {
    janela->PageControl1->setCurrentIndex(i);
    faltas << ForaDaTela(d, nome + QLatin1Char('/') + janela->PageControl1->widget(i)->objectName());
  }
  return faltas;
}

// The dialog seam of the program, but for the messages of opening the database and of the
// imports that make the windows' content, which are recorded.
struct SoAsCaixasPedidas : DialogosGravados {
  DialogosJanelas janelas;
  void mostraErroSql(const QString& m, const QStringList& l) override { janelas.mostraErroSql(m, l); }
};

}  // namespace

TEST(JanelasNaTela, EveryWindowAndBoxFitsTheSmallestScreenAt96And120Dpi) {
  if (!qEnvironmentVariableIsSet(kMarca)) {
    testing_support::TempDir pasta;
    const QString tela = pasta.write(
        "tela.json", R"({"screens":[{"name":"tela","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96}]})");
    for (const char* dpi : {"96", "120"}) {
      SCOPED_TRACE(std::string("1024x768 a ") + dpi + " dpi");
      QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
      ambiente.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + tela);
      ambiente.insert("QT_FONT_DPI", dpi);
      ambiente.insert(kMarca, dpi);
      QProcess p;
      p.setProcessEnvironment(ambiente);
      p.setProcessChannelMode(QProcess::MergedChannels);
      p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=JanelasNaTela.*"});
      ASSERT_TRUE(p.waitForFinished(300000));
      const QString saida = QString::fromLocal8Bit(p.readAll());
      EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
      EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
    }
    return;
  }
  // The screen as asked: 1024x768 pixels, at the dpi asked.
  const QScreen* tela = QGuiApplication::primaryScreen();
  const qreal escala = qEnvironmentVariableIntValue(kMarca) / 96.0;
  ASSERT_EQ(tela->geometry().size() * tela->devicePixelRatio(), QSize(1024, 768));
  ASSERT_DOUBLE_EQ(tela->devicePixelRatio(), escala);

  PreparaAparencia();
  testing_support::BancoDeTeste b{false};
  SoAsCaixasPedidas dialogos;
  CriaJanelas();
  struct Fim {
    ~Fim() { DestroiJanelas(); }
  } fim;
  QStringList faltas;
  FrIniSped2->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrIniSped2));
  faltas << ForaDaTela(FrIniSped2, "FrIniSped2");
  // The opening waits for a stopped program that holds the database, the window maximized and then
  // as low as it goes (700x450 asked): its sentence stands in the status bar with "Cancelar",
  // every line of it laid out, and what the window's room does not show scrolls; the window keeps
  // to the screen and to its size, which it has after the wait as before.
  fb::OtherHolder parado;
  parado.pid = QCoreApplication::applicationPid();
  parado.stopped = true;
  const QString motivo = fb::stoppedHoldersSentence({parado}) + QStringLiteral(": aguarde…");
  auto* status = FrIniSped2->findChild<QLabel*>("StatusBar1Painel1");
  for (const bool maximizada : {true, false}) {
    const QString nome = QStringLiteral("FrIniSped2 esperando a abertura ") +
                         (maximizada ? QStringLiteral("maximizada") : QStringLiteral("em 700x450"));
    if (!maximizada) {
      FrIniSped2->showNormal();
      FrIniSped2->resize(QSize(700, 450) / tela->devicePixelRatio());
      QTest::qWait(50);
    }
    const QSize antes = FrIniSped2->size();
    {
      TrabalhoLongo espera(FrIniSped2);
      for (int segundos = 0; segundos < 3; ++segundos) espera.MostraEspera(status, motivo, segundos);
      QTest::qWait(50);
      faltas << ForaDaTela(FrIniSped2, nome);
      EXPECT_EQ(FrIniSped2->isMaximized(), maximizada);
      // It grows, if at all, by the button's height: a window at its minimum has no room for it.
      auto* cancelar = FrIniSped2->findChild<QPushButton*>("CancelarEspera");
      ASSERT_NE(cancelar, nullptr);
      EXPECT_LE(FrIniSped2->height() - antes.height(), cancelar->height()) << nome.toStdString();
      auto* rolagem = FrIniSped2->findChild<QScrollArea*>("RolagemEspera");
      ASSERT_NE(rolagem, nullptr);
      ASSERT_EQ(status->parentWidget(), rolagem->viewport());
      EXPECT_EQ(status->text().remove(QChar(0x200B)), motivo + " (2 s)");
      const QRect area(rolagem->mapTo(FrIniSped2, QPoint()), rolagem->size());
      if (!FrIniSped2->rect().contains(area) || status->width() > rolagem->viewport()->width() ||
          status->height() < status->heightForWidth(status->width()))
        faltas << nome + QStringLiteral(": frase de %1x%2 (%3 de altura na largura) numa área %4")
                             .arg(status->width())
                             .arg(status->height())
                             .arg(status->heightForWidth(status->width()))
                             .arg(retangulo(area));
      // Lines the area cannot show are reached by its scroll bar.
      const int escondida = status->height() - rolagem->viewport()->height();
      if (escondida > 0 && (!rolagem->verticalScrollBar()->isVisible() || rolagem->verticalScrollBar()->maximum() != escondida))
        faltas << nome + QStringLiteral(": %1 pixels da frase fora de vista, sem rolagem").arg(escondida);
      if (maximizada && escondida > 0) faltas << nome + QStringLiteral(": a frase rola numa janela com espaço");
    }
    QTest::qWait(50);
    EXPECT_EQ(FrIniSped2->size(), antes) << nome.toStdString();
    EXPECT_EQ(status->parentWidget()->objectName(), "StatusBar1Linha1");
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(FrIniSped2->findChild<QScrollArea*>("RolagemEspera"), nullptr);
  }
  FrIniSped2->showMaximized();
  QTest::qWait(50);
  faltas << ForaDaTela(FrIniSped2, "FrIniSped2 depois da espera");
  FrIniSped2->findChild<QPushButton*>("Button1")->click();
  ASSERT_TRUE(dmdbMovra->db.connected()) << dialogos.mensagens.join('\n').toStdString();
  faltas << ForaDaTela(FrIniSped2, "FrIniSped2 com o banco aberto");
  // A DMA import whose registers fill the window of its registers.
  ImportadorDma dma(*dmdbMovra);
  dma.Importa(b.dir.write("DMA_A.txt", dma_teste::ArquivoDma(dma_teste::RegistrosArquivoA())));

  // What opens each window, from the main window (the module windows) or as its module opens it.
  const auto clica = [](const char* botao) { return [botao] { FrIniSped2->findChild<QPushButton*>(botao)->click(); }; };
  std::vector<dma_teste::Registro> recusado = dma_teste::RegistrosArquivoB();
  recusado[2].campos[8].texto = "0000001234A5";
  const QString arquivoRecusado = b.dir.write("DMA_RECUSADA.txt", dma_teste::ArquivoDma(recusado));
  const QString textoLongo =
      QStringLiteral("o nome do arquivo tem 175 caracteres, mais do que os 100 que a importação guarda: ") +
      QString(175, QLatin1Char('X')) + QStringLiteral("\n") + QString(60, QLatin1Char('y')).replace(9, 1, QLatin1Char(' '));
  const QList<QStringList> tabela = {{"Campo", "Contando caracteres", "Contando bytes"},
                                     {"NOME_EMPRESARIAL", QString(70, QLatin1Char('A')), QString(70, QLatin1Char('B'))}};
  const struct Janela {
    const char* nome;
    std::function<void()> abre;
  } janelas[] = {
      {"FrSpedECD", clica("Button2")},
      {"FrSpedEcf", clica("Button3")},
      {"FrSpedEfdIcmsIpi", clica("Button4")},
      {"FrEfdContribuicoes", clica("Button8")},
      {"FrDmaBahia", clica("Button5")},
      {"FrMontaSql", clica("Button6")},
      {"FrAjustaDbSped", clica("Button7")},
      {"FrDmaBaRegistros", [&] { FrDmaBaRegistros->Execute(dma.CodImporta.toInt()); }},
      {"FrCadastros", [] { FrCadastros->Execute(); }},
      {"FrInfDeclarante", [] { FrInfDeclarante->Execute({}, {}, {}); }},
      // A refused line of a DMA file: its failure and the statement.
      {"FrMensSped",
       [&] {
         ImportadorDma recusa(*dmdbMovra);
         EXPECT_THROW(recusa.Importa(arquivoRecusado), ErroImportacao);
       }},
      {"FrMensMontaSql", [&] { FrMensMontaSql->Execute(textoLongo, QStringList{QString(300, QLatin1Char('S'))}); }},
      {"qt_msgbox", [&] { dialogos.janelas.mostraMensagem(textoLongo); }},
      {"qt_msgbox", [&] { dialogos.janelas.perguntaSimNao(textoLongo, "INFORME"); }},
      {"qt_msgbox", [&] { dialogos.janelas.mostraErro(textoLongo); }},
      {"CaixaDeEscolha", [&] { dialogos.janelas.escolhe(textoLongo, "Colunas", {"Caracteres", "Bytes", "Cancelar"}, tabela); }},
      {"QFileDialog", [&] { dialogos.janelas.arquivoParaAbrir("Arquivo DMA", b.dir.path(), "*.txt"); }},
  };
  for (const Janela& j : janelas) {
    bool aberta = false;
    testing_support::NaProximaJanelaModal([&](QDialog* d) {
      aberta = true;
      if (!QTest::qWaitForWindowExposed(d)) faltas << QString::fromLatin1(j.nome) + ": não exposta";
      faltas << ForaDaTelaEmCadaPagina(d, QString::fromLatin1(j.nome));
    });
    j.abre();
    EXPECT_TRUE(aberta) << j.nome;
  }
  EXPECT_EQ(faltas, QStringList()) << faltas.join('\n').toStdString();
}
