#include "core/dialogos.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

class DialogosPadrao : public Dialogos {
 public:
  void mostraMensagem(const QString& texto) override {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), texto);
  }
  bool perguntaSimNao(const QString& texto, const QString& titulo) override {
    return QMessageBox::question(QApplication::activeWindow(), titulo, texto, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }
  void mostraErro(const QString& texto) override {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), texto);
  }
  void mostraErroSql(const QString& mensagem, const QStringList& linhas) override {
    QString t = mensagem;
    for (int i = 0; i < linhas.size(); ++i) t += QStringLiteral("\n%1  %2").arg(i + 1).arg(linhas[i]);
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), t);
  }
  void mostraExcecao(const QString& texto) override { mostraErro(texto); }
  void abreNoDesktop(const QString& caminho) override { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); }
  QString arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) override {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, pasta, filtro);
  }
  QString arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) override {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo, pasta, filtro);
  }
};

DialogosPadrao padrao;
Dialogos* atual = nullptr;

}  // namespace

Dialogos& dialogos() { return atual ? *atual : padrao; }
Dialogos* defineDialogos(Dialogos* d) {
  Dialogos* antes = atual;
  atual = d;
  return antes;
}
