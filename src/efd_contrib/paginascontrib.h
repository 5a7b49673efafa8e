#pragma once
// What the pages of the EFD Contribuições window share in their making.

#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/componentes.h"

// A page's title over its inner page control (pages or tabs), which takes the rest of the page.
template <class Controle>
Controle* paginaComControle(QWidget* pagina, const char* nome, const char* titulo, const QString& texto) {
  auto* c = Cria<Controle>(pagina, nome);
  auto* l = new QVBoxLayout(pagina);
  l->addWidget(CriaTituloPagina(pagina, titulo, texto));
  l->addWidget(c, 1);
  return c;
}

// A button of the start page, above its «Retornar».
inline QPushButton* BotaoPaginaInicial(QWidget* inicio, const char* nome, const QString& texto) {
  QPushButton* b = CriaBotao(inicio, nome, texto);
  b->setFixedSize(320, 40);
  if (auto* l = qobject_cast<QVBoxLayout*>(inicio->layout())) l->insertWidget(l->count() - 2, b);
  return b;
}
