#pragma once
// What the builder's tests share: the program's database open through the data module, and the
// builder's own connection opened beside it on the same file, as the main window hands it over.

#include <gtest/gtest.h>

#include "core/rotinasfirebird.h"
#include "sqlbuilder/conexaomontasql.h"
#include "sqlbuilder/tvardbmontasql.h"
#include "support/banco_teste.h"

namespace testing_support {

// The values the callers of the builder copy from the data module.
inline void PreencheVarDbMontaSql(const QString& pasta, const QString& arquivo) {
  VarDbMontaSql.LimpaDados();
  VarDbMontaSql.Diretorio = pasta;
  VarDbMontaSql.Arquivo = arquivo;
  VarDbMontaSql.Servidor = QStringLiteral("LOCALHOST");
  VarDbMontaSql.Usuario = QStringLiteral("SYSDBA");
  VarDbMontaSql.Senha = QStringLiteral("senha-de-teste");
  VarDbMontaSql.Titulo = QStringLiteral("TESTE");
}

struct BancoMontaSql {
  BancoDeTeste b;  // the program has its database open
  ConexaoMontaSql c;
  BancoMontaSql() {
    PreencheVarDbMontaSql(b.dir.path() + "/DADOS", "DBMOVRA.GDB");
    c.AbreBancoDeDados(VarDbMontaSql);
  }
  // Runs a statement on the builder's connection and commits it.
  void exec(const QString& sql) { c.EnviaComandoDb(sql); }
  qint64 conta(const QString& sql) {
    fb::Statement s(c.db, c.tr);
    s.prepare(sql);
    s.open();
    return s.fetch() ? s.value(0).toLongLong() : -1;
  }
};

}  // namespace testing_support
