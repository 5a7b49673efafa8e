#pragma once
// A small ECF file for the consultations: a chart (C050 and J050) whose account codes are whole
// numbers, a dotted code and one past 2^31, J051 lines (one before any analytic account), C155,
// E155 (with E015 naming an account per cost centre), and K155 and K355 over two K030 periods.
// Its names and amounts carry a mark, so that a row of another import shows.

#include <QByteArray>
#include <QString>

#include "core/dmdbmovra.h"
#include "ecf/importaecf.h"
#include "fb/text1252.h"
#include "support/test_support.h"

inline QByteArray ArquivoConsultasEcf(const QString& marca, int fator) {
  auto v = [fator](int reais) { return QString::number(reais * fator) + QStringLiteral(",00"); };
  const QString t =
      QStringLiteral("|0000|LECF|0005|01234567000189|EMPRESA %1|0|0|||01012022|31122022|N||0||\r\n").arg(marca) +
      QStringLiteral("|C001|0|\r\n"
                     "|C050|01012022|01|S|1|1||ATIVO %1|\r\n"
                     "|C050|01012022|01|A|2|11|1|CAIXA %1|\r\n"
                     "|C050|01012022|01|A|2|2|1|BANCOS %1|\r\n"
                     "|C050|01012022|01|A|2|1.01|1|ESTOQUES %1|\r\n"
                     "|C050|01012022|01|A|2|3000000000|1|CLIENTES %1|\r\n")
          .arg(marca) +
      QStringLiteral("|C150|01012022|31032022|\r\n"
                     "|C155|11||%1|D|%2|%3|%4|D|7|\r\n"
                     "|C155|2||%1|D|||%1|D|8|\r\n"
                     "|C155|1.01||%2|D|||%2|D|9|\r\n"
                     "|C155|3000000000||%3|D|||%3|D|10|\r\n")
          .arg(v(100), v(10), v(5), v(105)) +
      QStringLiteral("|E001|0|\r\n"
                     "|E015|11||CAIXA MAPEADA %1|0,00|D|\r\n"
                     "|E015|11|CC9|CAIXA DO CENTRO %1|0,00|D|\r\n"
                     "|E030|01012021|31122021|A00|\r\n")
          .arg(marca) +
      QStringLiteral("|E155|11||%1|D|%2|%2|%1|D|\r\n").arg(v(50), v(1)) +
      QStringLiteral("|J001|0|\r\n"
                     "|J051||9.99|\r\n"  // before any analytic account: it belongs to none
                     "|J050|01012022|01|S|1|1||ATIVO %1|\r\n"
                     "|J050|01012022|01|A|2|11|1|CAIXA %1|\r\n"
                     "|J051||1.01.01|\r\n"
                     "|J051|CC1|1.01.02|\r\n"
                     "|J050|01012022|01|A|2|2|1|BANCOS %1|\r\n"
                     "|J050|01012022|01|A|2|1.01|1|ESTOQUES %1|\r\n"
                     "|J051||1.02.01|\r\n")
          .arg(marca) +
      QStringLiteral("|K001|0|\r\n"
                     "|K030|01012022|31032022|\r\n"
                     "|K155|2||%1|D|%2|%3|%4|D|\r\n"
                     "|K155|11||%1|D|||%1|D|\r\n"
                     "|K355|11||%2|C|\r\n"
                     "|K030|01042022|30062022|\r\n"
                     "|K155|11||%4|D|%2||%5|D|\r\n"
                     "|K355|2||%3|C|\r\n"
                     "|K355|11||%1|C|\r\n"
                     "|9999|40|\r\n")
          .arg(v(100), v(10), v(5), v(105), v(115));
  return fb::toWin1252(t);
}


// Imports the file twice, marked "UM" (amounts as written) and "DOIS" (amounts times 3); returns
// the two import codes.
inline std::pair<QString, QString> ImportaDuasVezes(TdmdbMovra& dm, const testing_support::TempDir& dir) {
  QString codigos[2];
  const char* marcas[] = {"UM", "DOIS"};
  for (int i = 0; i < 2; ++i) {
    ImportadorEcf imp(dm);
    imp.Importa(dir.write(QStringLiteral("ecf_%1.txt").arg(QLatin1String(marcas[i])),
                          ArquivoConsultasEcf(QLatin1String(marcas[i]), i == 0 ? 1 : 3)),
                false);
    codigos[i] = imp.CodImporta;
  }
  return {codigos[0], codigos[1]};
}
