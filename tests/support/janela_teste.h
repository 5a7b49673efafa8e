#pragma once
// A module window of a test, on a database of its own, and what the tests do with it: find a
// control by name, click it, mark and double-click a grid's row, read a cell by column name.

#include <gtest/gtest.h>

#include <QLabel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "core/dmdbmovra.h"
#include "support/banco_teste.h"

template <class Janela>
struct JanelaDeTeste {
  testing_support::BancoDeTeste b;
  Janela* w;
  JanelaDeTeste() {
    dmdbMovra = &b.dm;
    w = new Janela;
  }
  ~JanelaDeTeste() {
    delete w;
    dmdbMovra = nullptr;
  }
  template <class T = QPushButton>
  T* achar(const char* nome) {
    T* o = w->template findChild<T*>(nome);
    EXPECT_NE(o, nullptr) << nome;
    return o;
  }
  void clica(const char* nome) { achar(nome)->click(); }
  QString texto(const char* rotulo) { return achar<QLabel>(rotulo)->text(); }
  int linhas(const char* grade) {
    QTableView* g = achar<QTableView>(grade);
    return g->model() ? g->model()->rowCount() : -1;
  }
  // Marks a row of a grid as its current row, then double-clicks it.
  void marca(const char* grade, int linha) {
    QTableView* g = achar<QTableView>(grade);
    g->setCurrentIndex(g->model()->index(linha, 0));
  }
  void duploClique(const char* grade, int linha) {
    marca(grade, linha);
    QTableView* g = achar<QTableView>(grade);
    emit g->doubleClicked(g->currentIndex());
  }
  QString celula(const char* grade, int linha, const char* campo) {
    QTableView* g = achar<QTableView>(grade);
    for (int c = 0; c < g->model()->columnCount(); ++c)
      if (g->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String(campo))
        return g->model()->index(linha, c).data().toString();
    return QStringLiteral("<sem coluna>");
  }
  int consultasEmUso() {
    int n = 0;
    for (fb::Query* q : b.dm.qr) n += q->active();
    return n;
  }
  // A file of the test's folder with the given bytes; returns its path.
  QString grava(const QString& nome, const QByteArray& conteudo) { return b.dir.write(nome, conteudo); }
  void digita(const char* edit, const QString& t) { achar<QLineEdit>(edit)->setText(t); }
  // The texts of a list's items, in order.
  QStringList itens(const char* lista) {
    QListWidget* l = achar<QListWidget>(lista);
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
  // Selects the item of a list whose text is nome, then double-clicks it.
  void duploCliqueItem(const char* lista, const QString& nome) {
    QListWidget* l = achar<QListWidget>(lista);
    l->setCurrentRow(int(itens(lista).indexOf(nome)));
    emit l->itemDoubleClicked(l->currentItem());
  }
  // A click on the title of a grid's column (by its field name).
  void clicaTitulo(const char* grade, const char* campo) {
    QHeaderView* titulos = achar<QTableView>(grade)->horizontalHeader();
    for (int c = 0; c < titulos->count(); ++c)
      if (titulos->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String(campo))
        emit titulos->sectionClicked(c);
  }
  // Esc pressed on the window (not on a control that takes it).
  void esc() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  QString ultimaMensagem() { return b.dialogos.mensagens.value(b.dialogos.mensagens.size() - 1); }
};
