#include "ui/dialogosjanelas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "core/programa.h"
#include "ui/tfrmenssped.h"

namespace {
QWidget* pai() {
  QWidget* w = QApplication::activeModalWidget();
  return w ? w : QApplication::activeWindow();
}
}  // namespace

QString TituloDeJanela(const QString& legenda) {
  QString t;
  for (qsizetype i = 0; i < legenda.size(); ++i) {
    if (legenda[i] != QLatin1Char('&')) t += legenda[i];
    else if (i + 1 < legenda.size() && legenda[i + 1] == QLatin1Char('&')) t += legenda[++i];
  }
  return t;
}

void DialogosJanelas::mostraMensagem(const QString& texto) {
  QMessageBox::information(pai(), TituloDeJanela(NomeArquivoPrograma()), texto);
}

bool DialogosJanelas::perguntaSimNao(const QString& texto, const QString& titulo) {
  return QMessageBox::question(pai(), TituloDeJanela(titulo), texto, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void DialogosJanelas::mostraErro(const QString& texto) {
  QMessageBox::critical(pai(), TituloDeJanela(NomeArquivoPrograma()), texto);
}

void DialogosJanelas::mostraErroSql(const QString& mensagem, const QStringList& linhas) {
  if (FrMensSped) FrMensSped->Execute(mensagem, linhas);
  else QMessageBox::critical(pai(), TituloDeJanela(NomeArquivoPrograma()), mensagem + QStringLiteral("\n\n") + linhas.join('\n'));
}

void DialogosJanelas::mostraExcecao(const QString& texto) { mostraErro(texto); }

bool DialogosJanelas::abreNoDesktop(const QString& caminho) {
  // The desktop answers false when it has no program for the file (or none to ask).
  return QFileInfo::exists(caminho) && QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

QString DialogosJanelas::arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) {
  return QFileDialog::getOpenFileName(pai(), TituloDeJanela(titulo), pasta, filtro);
}

QString DialogosJanelas::arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) {
  return QFileDialog::getSaveFileName(pai(), TituloDeJanela(titulo), pasta, filtro);
}
