#include "core/dialogos.h"

#include <QDir>
#include <cstdio>

namespace {

// The seam of a program without windows until one is installed: messages go to the standard
// error stream, every question is answered No, file dialogs are cancelled and nothing is opened,
// so nothing is done that a user did not confirm. The windows' message boxes live in the ui
// library, which the program installs at start.
class DialogosSemJanelas : public Dialogos {
 public:
  void mostraMensagem(const QString& texto) override { escreve(texto); }
  bool perguntaSimNao(const QString& texto, const QString&) override {
    escreve(texto + QStringLiteral("? (respondido Não: não há janela para perguntar)"));
    return false;
  }
  void mostraErroSql(const QString& mensagem, const QStringList& linhas) override {
    QString t = mensagem;
    for (int i = 0; i < linhas.size(); ++i) t += QStringLiteral("\n%1  %2").arg(i + 1).arg(linhas[i]);
    escreve(t);
  }
  void mostraExcecao(const QString& texto) override { escreve(texto); }
  bool abreNoDesktop(const QString&) override { return false; }
  QString arquivoParaAbrir(const QString&, const QString&, const QString&) override { return {}; }
  QString arquivoParaSalvar(const QString&, const QString&, const QString&) override { return {}; }

 private:
  static void escreve(const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
  }
};

DialogosSemJanelas semJanelas;
Dialogos* atual = nullptr;

}  // namespace

int Dialogos::escolhe(const QString& texto, const QString&, const QStringList& botoes, const QList<QStringList>& tabela) {
  QString t = texto;
  for (const QStringList& linha : tabela) t += QLatin1Char('\n') + linha.join(QStringLiteral(" | "));
  mostraMensagem(t + QStringLiteral("\n(respondido %1: não há janela para perguntar)").arg(botoes.value(botoes.size() - 1)));
  return int(botoes.size()) - 1;
}

Dialogos& dialogos() { return atual ? *atual : semJanelas; }
Dialogos* defineDialogos(Dialogos* d) {
  Dialogos* antes = atual;
  atual = d;
  return antes;
}

void AbreArquivoNoDesktop(const QString& caminho) {
  if (dialogos().abreNoDesktop(caminho)) return;
  dialogos().mostraMensagem(QStringLiteral("O arquivo não pôde ser aberto: nenhum programa deste computador o abriu.\n"
                                           "Abra-o com o programa que quiser; ele está em:\n") +
                            QDir::toNativeSeparators(caminho));
}
