#include "support/banco_teste.h"

#include <QDir>
#include <QFile>

#include "core/arquivoini.h"
#include "core/programa.h"

namespace testing_support {

ProgramaEm::ProgramaEm(const QString& dir) : antigaPasta_(QDir::currentPath()), antigoPrograma_(CaminhoPrograma()) {
  DefineCaminhoPrograma(dir + "/sped");
  QFile cfg(dir + "/sped.cfg");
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
// The template database, made once per run in a folder that lives until the process ends.
QString modelo() {
  static QString caminho;
  if (!caminho.isEmpty()) return caminho;
  static TempDir pasta;
  {
    ProgramaEm p(pasta.path());
    DialogosGravados d;
    TdmdbMovra dm;
    dm.PreencheVarMovra();
    if (!dm.AbreBancoDeDados()) throw std::runtime_error("template database");
    dm.FechaBancoDeDados();
  }
  caminho = pasta.path() + "/DADOS/DBMOVRA.GDB";
  return caminho;
}
}  // namespace

BancoDeTeste::BancoDeTeste(bool abrir, bool copiar) {
  if (copiar) {
    QString m = modelo();
    QDir().mkpath(dir.path() + "/DADOS");
    QFile::copy(m, caminhoBanco());
    QFile(caminhoBanco()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  if (abrir && !abre()) throw std::runtime_error(dialogos.mensagens.join("\n").toStdString());
}

BancoDeTeste::~BancoDeTeste() {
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

}  // namespace testing_support
