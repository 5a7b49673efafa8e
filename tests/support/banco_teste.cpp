/*
 * Gives each test its own program folder and a database copied from a template that is built once
 * per user and per build. ProgramaEm points the program at the folder and puts the connection in
 * its configuration, restoring the old path and current folder when destroyed. BancoDeTeste copies
 * the template into its temporary folder, then opens it through the data module. conta reads the
 * first column of the first row in the open transaction, while contaAgora commits and starts a new
 * one first.
 */
#include "support/banco_teste.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <unistd.h>

#include "core/definicoestabelas.h"
#include "core/tibtabmovra.h"

#include "core/arquivoini.h"
#include "core/programa.h"

namespace testing_support {

ProgramaEm::ProgramaEm(const QString& dir) : antigaPasta_(QDir::currentPath()), antigoPrograma_(CaminhoPrograma()) {
  DefineCaminhoPrograma(dir + "/sped");
  QFile cfg(dir + "/sped.cfg");
  // The file is written only when absent, so a configuration already placed in the folder is kept.
  if (!cfg.exists() && cfg.open(QIODevice::WriteOnly))
    cfg.write("[CONEXAO]\nSERVIDOR=LOCALHOST\nUSUARIO=SYSDBA\nSENHA=senha-de-teste\n");
  cfg.close();
  CriaArquivoConfiguracao();
}

ProgramaEm::~ProgramaEm() {
  QDir::setCurrent(antigaPasta_);
  DefineCaminhoPrograma(antigoPrograma_);
  CriaArquivoConfiguracao();
}

namespace {
// The template database, made once and shared by every test process of a build: its folder is
// named after the registered tables and the build's libraries, and a lock file keeps two
// processes from making it at once.
QString chaveDoModelo() {
  QCryptographicHash h(QCryptographicHash::Sha1);
  // The key changes with any registered table, column list or index, and with the newest library
  // in BUILD_DIR, so a changed schema or rebuild gets a fresh template folder.
  for (const QString& t : IbTabMovra.TabEsperadas()) {
    h.addData(t.toUtf8());
    if (const DefinicaoTabela* d = DefinicaoDaTabela(t)) {
      h.addData(d->colunas.join('|').toUtf8());
      for (const auto& i : d->indices) h.addData((i.nome + i.colunas).toUtf8());
    }
  }
  QDateTime maisNova;
  for (const QFileInfo& f : QDir(QStringLiteral(BUILD_DIR)).entryInfoList({"*.a"}, QDir::Files))
    if (f.lastModified() > maisNova) maisNova = f.lastModified();
  h.addData(maisNova.toString(Qt::ISODateWithMs).toUtf8());
  return QString::fromLatin1(h.result().toHex().left(16));
}

QString modelo() {
  // Cached for the process, so later calls skip hashing and locking.
  static QString caminho;
  if (!caminho.isEmpty()) return caminho;
  // One per user: another user's template is neither theirs to trust nor to write.
  const QString base = QDir::tempPath() + "/sped-teste-modelo-" + QString::number(::geteuid()) + "-" + chaveDoModelo();
  if (QFileInfo::exists(base) && QFileInfo(base).ownerId() != ::geteuid())
    throw std::runtime_error(("a pasta do modelo pertence a outro usuário: " + base).toStdString());
  QLockFile trava(base + ".lock");
  trava.setStaleLockTime(0);
  trava.lock();
  const QString arquivo = base + "/DADOS/DBMOVRA.GDB";
  // Checked again under the lock: a process that waited finds the file the other one made.
  if (!QFile::exists(arquivo)) {
    TempDir pasta;
    {
      // Scoped so the data module closes and the program path is restored before the file is
      // copied.
      ProgramaEm p(pasta.path());
      DialogosGravados d;
      TdmdbMovra dm;
      dm.PreencheVarMovra();
      if (!dm.AbreBancoDeDados()) throw std::runtime_error((d.mensagens + d.erros).join("\n").toStdString());
      dm.FechaBancoDeDados();
    }
    QDir().mkpath(base + "/DADOS");
    // Copying under a temporary name means a copy cut short never passes the exists check above.
    QFile::copy(pasta.path() + "/DADOS/DBMOVRA.GDB", arquivo + ".tmp");
    QFile::rename(arquivo + ".tmp", arquivo);
  }
  caminho = arquivo;
  return caminho;
}
}  // namespace

BancoDeTeste::BancoDeTeste(bool abrir, bool copiar) {
  if (copiar) {
    QString m = modelo();
    QDir().mkpath(dir.path() + "/DADOS");
    QFile::copy(m, caminhoBanco());
    // The copy gets owner read and write permissions so the test can write to it whatever the
    // template's permissions are.
    QFile(caminhoBanco()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  if (abrir && !abre()) throw std::runtime_error((dialogos.mensagens + dialogos.erros).join("\n").toStdString());
}

BancoDeTeste::~BancoDeTeste() {
  // Exceptions are swallowed because one escaping a destructor would terminate the test process.
  try {
    dm.FechaBancoDeDados();
  } catch (...) {
  }
}

bool BancoDeTeste::abre() {
  dm.PreencheVarMovra();
  return dm.AbreBancoDeDados();
}

qint64 BancoDeTeste::conta(const QString& sql) {
  fb::Statement s(dm.db, dm.tr);
  s.prepare(sql);
  s.open();
  return s.fetch() ? s.value(0).toLongLong() : -1;
}

qint64 BancoDeTeste::contaAgora(const QString& sql) {
  dm.tr.commit();
  dm.tr.start();
  return conta(sql);
}

}  // namespace testing_support
