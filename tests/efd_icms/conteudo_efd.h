#pragma once
// What an EFD ICMS/IPI file says about its notes and its inventory, read straight from its lines,
// so that the tests of the consultations compare the pages with the file and not with the code
// under test. Amounts are in cents, exactly as the file writes them.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include "core/rotinasgerais.h"
#include "efd_icms/arquivo_efd.h"
#include "fb/text1252.h"

struct NotaDoArquivo {
  QString indOper, codPart, numDoc;
  qint64 vlDoc = 0;
  int linhasC190 = 0, linhasC170 = 0;
  qint64 vlOpr = 0, vlItem = 0;
  QStringList itens;  // COD_ITEM of its goods, in file order
};

struct InventarioDoArquivo {
  QString codItem, unid;
  qint64 vlItem = 0;
};

struct ConteudoEfd {
  QList<NotaDoArquivo> notas;
  QList<InventarioDoArquivo> inventario;
  QHash<QString, QString> participantes, itens, unidades;  // code -> name or description
  QHash<QString, int> registros;                           // lines of each register code
  qint64 vlInv = 0;                                        // H005

  int linhasC190() const { return registros.value(QStringLiteral("C190")); }
  qint64 somaVlOpr() const {
    qint64 s = 0;
    for (const NotaDoArquivo& n : notas) s += n.vlOpr;
    return s;
  }
  // VL_DOC of the entries (IND_OPER 0) or of the other notes.
  qint64 somaVlDoc(bool entradas) const {
    qint64 s = 0;
    for (const NotaDoArquivo& n : notas)
      if ((n.indOper == QLatin1String("0")) == entradas) s += n.vlDoc;
    return s;
  }
  qint64 somaInventario() const {
    qint64 s = 0;
    for (const InventarioDoArquivo& i : inventario) s += i.vlItem;
    return s;
  }
};

// An amount as the file writes it ("1.000,00", "-50,5", "") in cents.
inline qint64 Centavos(const QString& texto) {
  QString t = texto.trimmed();
  if (t.isEmpty()) return 0;
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo) t.remove(0, 1);
  t.remove(QLatin1Char('.'));
  const QString inteiros = t.section(QLatin1Char(','), 0, 0);
  const QString decimais = (t.section(QLatin1Char(','), 1, 1) + QStringLiteral("00")).left(2);
  const qint64 v = inteiros.toLongLong() * 100 + decimais.toLongLong();
  return negativo ? -v : v;
}

// Cents as the totals labels write them.
inline QString TextoCentavos(qint64 centavos) { return FormataValorDecimal(double(centavos) / 100.0); }

inline ConteudoEfd LeConteudoEfd(const QByteArray& arquivo) {
  ConteudoEfd c;
  for (const QByteArray& bruta : arquivo.split('\n')) {
    for (const QByteArray& linha : bruta.split('\r')) {
      const QStringList f = fb::decodeLine(linha).split(QLatin1Char('|'));
      if (f.size() < 3 || !f[0].isEmpty()) continue;
      const QString& reg = f[1];
      ++c.registros[reg];
      if (reg == QLatin1String("9999")) return c;
      if (reg == QLatin1String("0150")) c.participantes.insert(f[2], f[3]);
      else if (reg == QLatin1String("0190")) c.unidades.insert(f[2], f[3]);
      else if (reg == QLatin1String("0200")) c.itens.insert(f[2], f[3]);
      else if (reg == QLatin1String("C100")) {
        NotaDoArquivo n;
        n.indOper = f[2];
        n.codPart = f[4];
        n.numDoc = f[8];
        n.vlDoc = Centavos(f[12]);
        c.notas << n;
      } else if (reg == QLatin1String("C190")) {
        ++c.notas.last().linhasC190;
        c.notas.last().vlOpr += Centavos(f[5]);
      } else if (reg == QLatin1String("C170")) {
        ++c.notas.last().linhasC170;
        c.notas.last().vlItem += Centavos(f[7]);
        c.notas.last().itens << f[3];
      } else if (reg == QLatin1String("H005")) {
        c.vlInv += Centavos(f[3]);
      } else if (reg == QLatin1String("H010")) {
        c.inventario << InventarioDoArquivo{f[2], f[3], Centavos(f[6])};
      }
    }
  }
  return c;
}

// The test fixture with the odd cases of notes and inventory: a note without IND_OPER whose
// participant has no 0150, one whose IND_OPER is a letter; and an inventory line whose item and
// unit the file does not describe.
inline QByteArray arquivoNotas() {
  auto substitui = [](QByteArray a, const QByteArray& de, const QByteArray& para) {
    if (!a.contains(de)) qFatal("arquivoNotas: %s not in the fixture", de.constData());
    return a.replace(de, para);
  };
  QByteArray a = substitui(arquivoEfd(), "|C100|1|0|F001|55|02|", "|C100||0|F999|55|02|");
  a = substitui(a, "|C990|",
                "|C100|B|0|F001|55|00|1|123458||05012023|05012023|7,25|1|0,00|0,00|7,25|9|0,00|0,00|0,00|0,00|0,00|"
                "0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n|C190|000|5102|0,00|7,25|0,00|0,00|0,00|0,00|0,00|0,00||\r\n"
                "|C990|");
  return substitui(a, "|H020|", "|H010|X999|ZZ|1,000|5,00|5,00|0||||112233|5,00|\r\n|H020|");
}
