#pragma once
// Creating the controls of a window under the names the rest of the program finds them by.

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <initializer_list>
#include <utility>

#include "ui/navegacaograde.h"

// A widget of type W with the given object name (extra arguments go before the parent).
template <class W, class... Args>
W* Cria(QWidget* pai, const char* nome, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., pai);
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

// A page (a widget named nome) added at the end of a page control whose tabs are hidden.
inline QWidget* CriaPagina(QStackedWidget* paginas, const char* nome) {
  auto* p = Cria<QWidget>(paginas, nome);
  paginas->addWidget(p);
  return p;
}

inline QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& texto) {
  return Cria<QPushButton>(pai, nome, texto);
}

// A row of buttons, left-aligned.
inline QHBoxLayout* LinhaDeBotoes(std::initializer_list<QPushButton*> botoes) {
  auto* l = new QHBoxLayout;
  for (QPushButton* b : botoes) l->addWidget(b);
  l->addStretch();
  return l;
}

inline QLabel* CriaRotulo(QWidget* pai, const char* nome, const QString& texto = {}) {
  return Cria<QLabel>(pai, nome, texto);
}

// A page's title in bold.
inline QLabel* CriaTitulo(QWidget* pai, const char* nome, const QString& texto) {
  QLabel* r = CriaRotulo(pai, nome, texto);
  QFont f = r->font();
  f.setBold(true);
  r->setFont(f);
  return r;
}

// The title of a page of its own: bold, larger than the text under it, centred.
inline QLabel* CriaTituloPagina(QWidget* pai, const char* nome, const QString& texto = {}) {
  QLabel* r = CriaTitulo(pai, nome, texto);
  QFont f = r->font();
  f.setPointSize(f.pointSize() + 4);
  r->setFont(f);
  r->setAlignment(Qt::AlignCenter);
  return r;
}

// A tab of a page control whose tabs the user sees, named as the form names it.
inline QWidget* CriaAba(QTabWidget* paginas, const char* nome, const QString& legenda) {
  auto* p = Cria<QWidget>(paginas, nome);
  paginas->addTab(p, legenda);
  return p;
}

// A title with its row of buttons after it, left-aligned.
inline QHBoxLayout* TituloEBotoes(QLabel* titulo, std::initializer_list<QPushButton*> botoes) {
  QHBoxLayout* l = LinhaDeBotoes(botoes);
  l->insertWidget(0, titulo);
  return l;
}

// A read-only grid of one line per row, whose rows are selected whole, one at a time; Ctrl+End
// reaches its last row. It takes the room its page leaves, down to a few rows, and never makes
// the window grow.
inline QTableView* CriaGrade(QWidget* pai, const char* nome) {
  auto* g = Cria<QTableView>(pai, nome);
  g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  g->setMinimumHeight(g->fontMetrics().height() * 10);
  g->setWordWrap(false);
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NavegacaoGrade(g);
  return g;
}
