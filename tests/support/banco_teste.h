#pragma once
// A program folder of its own for a test, with the database opened through the data module as
// "Abre Banco de Dados" does. The database is copied from a template made once per run.

#include <QString>
#include <memory>

#include "core/dmdbmovra.h"
#include "support/dialogos_gravados.h"
#include "support/test_support.h"

namespace testing_support {

// Points the program at dir (program file dir/sped) with a configuration file holding the
// connection; restores the program's path and the current folder at the end.
class ProgramaEm {
 public:
  explicit ProgramaEm(const QString& dir);
  ~ProgramaEm();

 private:
  QString antigaPasta_;
  QString antigoPrograma_;
};

struct BancoDeTeste {
  TempDir dir;
  ProgramaEm programa{dir.path()};
  DialogosGravados dialogos;
  TdmdbMovra dm;
  // Opens (from the template when copiar is true, else creating it anew).
  explicit BancoDeTeste(bool abrir = true, bool copiar = true);
  ~BancoDeTeste();
  bool abre();
  QString caminhoBanco() const { return dir.path() + "/DADOS/DBMOVRA.GDB"; }
  qint64 conta(const QString& sql);  // first column of the first row
  // The same in a new snapshot: with what other programs committed meanwhile.
  qint64 contaAgora(const QString& sql);
};

}  // namespace testing_support
