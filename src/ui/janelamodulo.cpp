#include "ui/janelamodulo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "core/programa.h"
#include "ui/dialogosjanelas.h"
#include "ui/grade.h"
#include "ui/tela.h"

namespace {

// A title label that paints its shadow (the same text, moved, in another colour) under itself.
class TituloSombreado : public QLabel {
 public:
  TituloSombreado(const CabecalhoModulo& c, QWidget* pai) : QLabel(c.texto, pai), c_(c) {
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(40);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    const int folga = std::max(std::abs(c.deslocamentoSombra.x()), std::abs(c.deslocamentoSombra.y()));
    setContentsMargins(folga, folga, folga, folga);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    const QRect r = contentsRect();
    p.setPen(c_.sombra);
    p.drawText(r.translated(c_.deslocamentoSombra), int(alignment()), text());
    p.setPen(c_.cor);
    p.drawText(r, int(alignment()), text());
  }

 private:
  CabecalhoModulo c_;
};

// The window's pages: as much room as the page shown asks, not the largest of them all (a page
// that fits the window does not scroll because another one would not).
class PaginasDaJanela : public QStackedWidget {
 public:
  explicit PaginasDaJanela(QWidget* pai) : QStackedWidget(pai) {
    connect(this, &QStackedWidget::currentChanged, this, &QWidget::updateGeometry);
  }
  QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint(); }
  QSize minimumSizeHint() const override {
    const QWidget* p = currentWidget();
    return p ? p->minimumSizeHint().expandedTo(p->minimumSize()) : QStackedWidget::minimumSizeHint();
  }
};

}  // namespace

JanelaModulo::JanelaModulo(const QString& nomeObjeto, const QString& titulo, QWidget* parent)
    : QDialog(parent), titulo_(titulo) {
  setObjectName(nomeObjeto);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new PaginasDaJanela(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // A page wider or taller than the window (a small screen, a large font) scrolls inside it.
  layout->addWidget(ConteudoRolavel(PageControl1), 1);
  BotaoRetornar = new QPushButton(QStringLiteral("&Retornar"), this);
  BotaoRetornar->setObjectName(QStringLiteral("BotaoRetornar"));
  layout->addWidget(BotaoRetornar, 0, Qt::AlignLeft);
  connect(BotaoRetornar, &QPushButton::clicked, this, &QDialog::reject);
  // The size when the user restores the window from maximized, as the screen allows.
  resize(1000, 700);
  CabeNaTela(this);
}

JanelaModulo::JanelaModulo(const QString& nomeObjeto, const CabecalhoModulo& cabecalho, QWidget* parent)
    : JanelaModulo(nomeObjeto, cabecalho.texto.simplified(), parent) {
  Cabecalho = new TituloSombreado(cabecalho, this);
  Cabecalho->setObjectName(QStringLiteral("Cabecalho"));
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, Cabecalho);
}

QVBoxLayout* JanelaModulo::adicionaPagina(const QString& nome) {
  auto* pagina = new QWidget(PageControl1);
  pagina->setObjectName(nome);
  auto* l = new QVBoxLayout(pagina);
  PageControl1->addWidget(pagina);
  return l;
}

QString JanelaModulo::Legenda() const {
  if (titulo_.isEmpty()) return TituloVersaoPrograma();
  return Cabecalho ? titulo_ + QStringLiteral(" - ") + TituloVersaoPrograma() : titulo_;
}

QString JanelaModulo::NomeParaMensagens() const {
  if (!nomeParaMensagens_.isEmpty()) return nomeParaMensagens_;
  return titulo_.isEmpty() ? objectName() : titulo_;
}

void JanelaModulo::done(int resultado) {
  DevolveConsultasDaJanela(this);
  QDialog::done(resultado);
}

int JanelaModulo::Execute() {
  setWindowTitle(TituloDeJanela(Legenda()));
  if (PageControl1->count() > 0) PageControl1->setCurrentIndex(0);
  if (abreMaximizada_) setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

void JanelaModulo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}
