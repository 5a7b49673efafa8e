#pragma once
// Control factories of the SQL builder's window: each control gets its object name, and each
// button its handler through the window's failure boundary.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/componentes.h"
#include "ui/fronteira.h"

namespace montasql {

inline QListWidget* Lista(QWidget* pai, const char* nome) {
  auto* l = Cria<QListWidget>(pai, nome);
  l->setMinimumWidth(160);
  return l;
}

inline QPlainTextEdit* Memo(QWidget* pai, const char* nome, bool somenteLeitura = false) {
  auto* m = Cria<QPlainTextEdit>(pai, nome);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setReadOnly(somenteLeitura);
  QFont f(QStringLiteral("Monospace"));
  f.setStyleHint(QFont::TypeWriter);
  m->setFont(f);
  return m;
}

inline QLineEdit* Edit(QWidget* pai, const char* nome, const QString& texto = {}) {
  auto* e = Cria<QLineEdit>(pai, nome);
  e->setText(texto);
  return e;
}

inline QComboBox* Combo(QWidget* pai, const char* nome, const QStringList& itens = {}, int escolhido = -1) {
  auto* c = Cria<QComboBox>(pai, nome);
  c->addItems(itens);
  c->setCurrentIndex(escolhido);
  return c;
}

inline QCheckBox* Marca(QWidget* pai, const char* nome, const QString& texto, bool marcada = false) {
  auto* c = Cria<QCheckBox>(pai, nome, texto);
  c->setChecked(marcada);
  return c;
}

// A titled group around one widget or layout.
inline QGroupBox* Grupo(QWidget* pai, const QString& titulo, QWidget* conteudo) {
  auto* g = new QGroupBox(titulo, pai);
  auto* l = new QVBoxLayout(g);
  l->setContentsMargins(4, 4, 4, 4);
  conteudo->setParent(g);
  l->addWidget(conteudo);
  return g;
}

template <class Janela>
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, Janela* janela, void (Janela::*acao)()) {
  QPushButton* b = CriaBotao(pai, nome, texto);
  LigaNaFronteira(b, &QPushButton::clicked, janela, acao);
  return b;
}

// A button whose handler is a lambda, run through the boundary.
inline QPushButton* BotaoAcao(QWidget* pai, const char* nome, const QString& texto, std::function<void()> acao) {
  QPushButton* b = CriaBotao(pai, nome, texto);
  QObject::connect(b, &QPushButton::clicked, b, [acao] { ExecutaNaFronteira(acao); });
  return b;
}

}  // namespace montasql
