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
// would show goes to the standard error. A text shown in two boxes in turn (an import's stop: the
// message window, then the exception box that ends the handler) is printed once; so is the
// signal's sentence: once said, a text that begins with it is printed without it (nothing, when it
// is all the text: a handler a question stopped).
bool terminando(const QString& texto) {
  const int sinal = SinalRecebido();
  if (!sinal) return false;
  static QString ultimo;
  if (texto != ultimo) {
    QString resto = texto;
    if (const QString frase = ErroSinal(sinal).text(); SinalDito() && resto.startsWith(frase))
      resto = resto.mid(frase.size()).trimmed();
    if (!resto.isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(resto));
      NotaTextoImpresso(resto);
    }
  }
  ultimo = texto;
  return true;
}

// A question the program cannot have answered: a signal came before it was asked, or while it
// was open (the box closed with the event loops). The handler stops there, as if the question had
// failed, so that nothing after it runs on an answer the user never gave: no "Não" followed by
// "operação concluída", no "Sim" that would start work the program is leaving.
[[noreturn]] void semResposta(int sinal) { throw ErroSinal(sinal); }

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
  if (terminando(texto)) semResposta(SinalRecebido());
  const bool sim = QMessageBox::question(pai(), TituloDeJanela(titulo), texto, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
  if (const int sinal = SinalRecebido()) semResposta(sinal);
  return sim;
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
