#include "ui/janelamodulo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/programa.h"

JanelaModulo::JanelaModulo(const QString& nomeObjeto, const QString& titulo, QWidget* parent)
    : QDialog(parent), titulo_(titulo) {
  setObjectName(nomeObjeto);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(PageControl1, 1);
  BotaoRetornar = new QPushButton(QStringLiteral("&Retornar"), this);
  BotaoRetornar->setObjectName(QStringLiteral("BotaoRetornar"));
  layout->addWidget(BotaoRetornar, 0, Qt::AlignLeft);
  connect(BotaoRetornar, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 700);
}

QVBoxLayout* JanelaModulo::adicionaPagina(const QString& nome) {
  auto* pagina = new QWidget(PageControl1);
  pagina->setObjectName(nome);
  auto* l = new QVBoxLayout(pagina);
  PageControl1->addWidget(pagina);
  return l;
}

int JanelaModulo::Execute() {
  setWindowTitle(titulo_.isEmpty() ? TituloVersaoPrograma() : titulo_);
  if (PageControl1->count() > 0) PageControl1->setCurrentIndex(0);
  return exec();
}

void JanelaModulo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}
