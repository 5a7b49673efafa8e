/*
 * Keeps the program's path, which can be set from outside, and derives its name, folder and
 * version caption from it; describes a file by its last-write time; creates folder paths one level
 * at a time. InfArquivo reads the time once in its constructor, and data() and hora() only format
 * it. CriaDiretorio cuts the path with SplitDiretorio and enters each folder in turn, so each
 * relative piece is resolved inside the one before.
 */
#include "core/programa.h"

#include "fb/motor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

#include "core/dialogos.h"

namespace {
// A function-local static; empty means no override, so DefineCaminhoPrograma with an empty path
// brings back the running executable.
QString& caminhoDefinido() {
  static QString c;
  return c;
}
}  // namespace

InfArquivo::InfArquivo(const QString& caminho) : nome_(caminho) {
  QFileInfo fi(caminho);
  // An empty path, a missing one or a folder leaves valido_ false and every field 0.
  if (caminho.isEmpty() || !fi.exists() || !fi.isFile()) return;
  QDateTime t = fi.lastModified().toLocalTime();
  valido_ = true;
  dia_ = t.date().day();
  mes_ = t.date().month();
  ano_ = t.date().year();
  horas_ = t.time().hour();
  minutos_ = t.time().minute();
  // Integer division rounds down to even seconds: 37 gives 36.
  segundos_ = t.time().second() / 2 * 2;
}

QString InfArquivo::data() const {
  if (!valido_) return QStringLiteral("00/00/0000");
  return QStringLiteral("%1/%2/%3")
      .arg(dia_, 2, 10, QLatin1Char('0'))
      .arg(mes_, 2, 10, QLatin1Char('0'))
      .arg(ano_, 2, 10, QLatin1Char('0'));
}

QString InfArquivo::hora() const {
  if (!valido_) return QStringLiteral("00:00:00");
  return QStringLiteral("%1:%2:%3")
      .arg(horas_, 2, 10, QLatin1Char('0'))
      .arg(minutos_, 2, 10, QLatin1Char('0'))
      .arg(segundos_, 2, 10, QLatin1Char('0'));
}

QString CaminhoPrograma() {
  if (!caminhoDefinido().isEmpty()) return caminhoDefinido();
  return QCoreApplication::applicationFilePath();
}

void DefineCaminhoPrograma(const QString& caminho) {
  caminhoDefinido() = caminho;
  // The database the program shares lives in its data folder: the engine's lock folder goes beside it.
  fb::setSharedDatabase(DiretorioPrograma() + QStringLiteral("/DADOS/DBMOVRA.GDB"));
}

QString NomeArquivoPrograma() {
  QString c = CaminhoPrograma();
  // With no slash, lastIndexOf gives -1 and the whole path is the name.
  return c.mid(c.lastIndexOf(QLatin1Char('/')) + 1).left(999);
}

QString DiretorioPrograma() {
  QString c = CaminhoPrograma();
  int i = c.lastIndexOf(QLatin1Char('/'));
  if (i < 0) return QString();
  // A program at "/prog" gets "/" rather than an empty folder.
  if (i == 0) return QStringLiteral("/");
  return c.left(i);
}

QString DataArquivoPrograma() { return InfArquivo(CaminhoPrograma()).data(); }
QString HoraArquivoPrograma() { return InfArquivo(CaminhoPrograma()).hora(); }

QString TituloVersaoPrograma() {
  return NomeArquivoPrograma() + QStringLiteral(", Versão de ") + DataArquivoPrograma() + QStringLiteral(", às ") +
         HoraArquivoPrograma();
}

bool ExisteArquivo(const QString& caminho) { return !caminho.isEmpty() && QFileInfo::exists(caminho); }
bool ExisteDiretorio(const QString& caminho) { return ExisteArquivo(caminho); }

void SplitDiretorio(const QString& caminho, QChar separador, QStringList& lista) {
  lista.clear();
  QString peca;
  bool primeira = true;
  for (QChar c : caminho) {
    // For "/a/b" the pieces are "/", "a" and, after the loop, "b"; a piece holding ':' keeps its
    // separator.
    if (c == separador) {
      // The empty piece before the first separator of an absolute path is the root.
      if (primeira && peca.isEmpty()) peca = QString(separador);
      else if (peca.contains(QLatin1Char(':'))) peca += separador;
      lista << peca;
      peca.clear();
      primeira = false;
    } else {
      peca += c;
    }
  }
  if (!peca.isEmpty()) lista << peca;
}

void CriaDiretorio(const QString& caminho, unsigned modo) {
  if (caminho.isEmpty()) return;
  QStringList pecas;
  SplitDiretorio(caminho, QLatin1Char('/'), pecas);
  for (const QString& peca : pecas) {
    if (!ExisteDiretorio(peca)) {
      // Its mode is the program's, whatever the umask: no other user writes in it. The last folder
      // takes `modo`, those above 0755.
      const bool ultima = &peca == &pecas.constLast();
      // EEXIST counts as success, as when the folder appears between the test and mkdir; an empty
      // piece, as from "a//b", is reported.
      if (peca.isEmpty() || (::mkdir(QFile::encodeName(peca).constData(), ultima ? modo : 0755) != 0 && errno != EEXIST)) {
        dialogos().mostraMensagem(QStringLiteral("diretorio ") + peca + QStringLiteral(" não pode ser criado"));
        return;
      }
    }
    if (!QDir::setCurrent(peca))
      dialogos().mostraMensagem(QStringLiteral("falha na mudança para o diretorio ") + peca);
  }
}
