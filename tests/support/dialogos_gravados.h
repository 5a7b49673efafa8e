#pragma once
// A dialog seam for tests: records every message and answers questions and file dialogs from
// queues (Yes and an empty file name when a queue is empty).

#include <QStringList>
#include <deque>

#include "core/dialogos.h"

struct DialogosGravados : Dialogos {
  QStringList mensagens, erros, perguntas, titulosPerguntas, errosSql, excecoes, abertos;
  QStringList propostos;  // the folder or file each save dialog proposed
  QList<QStringList> linhasSql;
  std::deque<bool> respostas;
  std::deque<QString> arquivos;
  bool desktopAbre = true;  // false: the desktop has no program for the files asked to open

  Dialogos* anterior;
  DialogosGravados() : anterior(defineDialogos(this)) {}
  ~DialogosGravados() override { defineDialogos(anterior); }

  void mostraMensagem(const QString& t) override { mensagens << t; }
  bool perguntaSimNao(const QString& t, const QString& titulo) override {
    perguntas << t;
    titulosPerguntas << titulo;
    if (respostas.empty()) return true;
    bool r = respostas.front();
    respostas.pop_front();
    return r;
  }
  // The questions with buttons: their text, buttons and table; answered from escolhas (the last
  // button, which cancels, when it is empty).
  QStringList escolhasFeitas;
  QList<QStringList> botoesEscolhas;
  QList<QList<QStringList>> tabelasEscolhas;
  std::deque<int> escolhas;
  int escolhe(const QString& t, const QString&, const QStringList& botoes, const QList<QStringList>& tabela) override {
    escolhasFeitas << t;
    botoesEscolhas << botoes;
    tabelasEscolhas << tabela;
    if (escolhas.empty()) return int(botoes.size()) - 1;
    const int r = escolhas.front();
    escolhas.pop_front();
    return r;
  }
  void mostraErro(const QString& t) override { erros << t; }
  void mostraErroSql(const QString& m, const QStringList& l) override {
    errosSql << m;
    linhasSql << l;
  }
  void mostraExcecao(const QString& t) override { excecoes << t; }
  bool abreNoDesktop(const QString& c) override {
    abertos << c;
    return desktopAbre;
  }
  QString proximoArquivo() {
    if (arquivos.empty()) return {};
    QString a = arquivos.front();
    arquivos.pop_front();
    return a;
  }
  QString arquivoParaAbrir(const QString&, const QString&, const QString&) override { return proximoArquivo(); }
  QString arquivoParaSalvar(const QString&, const QString& pasta, const QString&) override {
    propostos << pasta;
    return proximoArquivo();
  }
};
