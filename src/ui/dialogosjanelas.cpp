#include "ui/dialogosjanelas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

#include "core/programa.h"
#include "core/sinais.h"
#include "ui/aparencia.h"
#include "ui/tfrmenssped.h"

namespace {
// Once the program received a signal that ends it, nobody is there to answer a box: what it
// would show goes to the standard error, and a question is answered no. A text shown in two
// boxes in turn (an import's stop: the message window, then the exception box that ends the
// handler) is printed once.
bool terminando(const QString& texto) {
  if (!SinalRecebido()) return false;
  static QString ultimo;
  if (texto != ultimo) {
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    NotaTextoImpresso(texto);
  }
  ultimo = texto;
  return true;
}

// The signal's sentence alone, unless something said it.
void dizSinalSozinho() {
  const int sinal = SinalRecebido();
  if (!sinal || SinalDito()) return;
  const QString texto = ErroSinal(sinal).text();
  std::fprintf(stderr, "%s\n", qPrintable(texto));
  NotaTextoImpresso(texto);
}

QWidget* pai() {
  QWidget* w = QApplication::activeModalWidget();
  return w ? w : QApplication::activeWindow();
}
}  // namespace

void DizSinal() {
  if (!TrabalhoQueDizOSinal::EmCurso()) dizSinalSozinho();
}

void DizSinalAoFim() { dizSinalSozinho(); }

QString TituloDeJanela(const QString& legenda) {
  QString t;
  for (qsizetype i = 0; i < legenda.size(); ++i) {
    if (legenda[i] != QLatin1Char('&')) t += legenda[i];
    else if (i + 1 < legenda.size() && legenda[i + 1] == QLatin1Char('&')) t += legenda[++i];
  }
  return t;
}

void DialogosJanelas::mostraMensagem(const QString& texto) {
  if (terminando(texto)) return;
  QMessageBox::information(pai(), TituloDeJanela(NomeArquivoPrograma()), texto);
}

bool DialogosJanelas::perguntaSimNao(const QString& texto, const QString& titulo) {
  if (terminando(texto)) return false;
  return QMessageBox::question(pai(), TituloDeJanela(titulo), texto, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void DialogosJanelas::mostraErro(const QString& texto) {
  if (terminando(texto)) return;
  QMessageBox::critical(pai(), TituloDeJanela(NomeArquivoPrograma()), texto);
}

void DialogosJanelas::mostraErroSql(const QString& mensagem, const QStringList& linhas) {
  if (terminando(mensagem)) return;
  if (FrMensSped) FrMensSped->Execute(mensagem, linhas);
  else QMessageBox::critical(pai(), TituloDeJanela(NomeArquivoPrograma()), mensagem + QStringLiteral("\n\n") + linhas.join('\n'));
}

void DialogosJanelas::mostraExcecao(const QString& texto) { mostraErro(texto); }

bool DialogosJanelas::abreNoDesktop(const QString& caminho) {
  // The desktop answers false when it has no program for the file (or none to ask). The viewer it
  // starts is not the program's: SIGTERM and SIGINT reach it as any program.
  if (!QFileInfo::exists(caminho)) return false;
  SinaisDesbloqueados desbloqueados;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

namespace {
// Qt's own file dialog, in Portuguese whatever the environment's language: a file to open (one
// that exists) or the name of one to write. Starts in pasta, or at the file pasta names.
QString escolheArquivo(QFileDialog::AcceptMode modo, const QString& titulo, const QString& pasta, const QString& filtro) {
  QFileDialog dialogo(pai(), TituloDeJanela(titulo), pasta, filtro);
  dialogo.setAcceptMode(modo);
  dialogo.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  DialogoDeArquivoEmPortugues(dialogo);
  if (dialogo.exec() != QDialog::Accepted) return {};
  return dialogo.selectedFiles().value(0);
}
}  // namespace

QString DialogosJanelas::arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) {
  if (SinalRecebido()) return {};
  return escolheArquivo(QFileDialog::AcceptOpen, titulo, pasta, filtro);
}

QString DialogosJanelas::arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) {
  if (SinalRecebido()) return {};
  return escolheArquivo(QFileDialog::AcceptSave, titulo, pasta, filtro);
}
