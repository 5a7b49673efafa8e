#pragma once
// What an EFD ICMS/IPI file's own lines say the apuração and totals reports must show, computed
// from the file's lines alone (amounts as whole millionths), to compare with the reports.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <tuple>

#include "efd_icms/apuracaoefdicms.h"
#include "fb/database.h"

struct FigurasEfd {
  struct Periodo {
    QString dtIni, dtFin;
    QList<qint64> e110;  // the fourteen values of an E110, under its own E100
  };
  QList<Periodo> apuracao;
  QMap<QString, qint64> registros;  // lines per register code
  struct Soma {
    qint64 qte = 0;
    QList<qint64> valores;
    void mais(const QList<qint64>& v) {
      ++qte;
      if (valores.isEmpty()) valores = QList<qint64>(v.size(), 0);
      for (int i = 0; i < v.size(); ++i) valores[i] += v[i];
    }
    void mais(const Soma& s) {
      if (valores.isEmpty()) valores = QList<qint64>(s.valores.size(), 0);
      qte += s.qte;
      for (int i = 0; i < s.valores.size(); ++i) valores[i] += s.valores[i];
    }
  };
  // Notes of model 55 by year and month of DT_E_S ("" for none): the fifteen values of a note.
  QMap<std::pair<QString, QString>, Soma> notas55;
  // Items by year and month of their note's DT_E_S and side ("ENT", "SAI"): VL_ITEM, then the
  // fourteen other sums of the report in its order.
  QMap<std::tuple<QString, QString, QString>, Soma> itens;
  // Analytic lines by CFOP: VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI.
  QMap<QString, Soma> cfop;

  void mais(const FigurasEfd& outro) {
    apuracao += outro.apuracao;
    for (auto it = outro.registros.cbegin(); it != outro.registros.cend(); ++it) registros[it.key()] += it.value();
    for (auto it = outro.notas55.cbegin(); it != outro.notas55.cend(); ++it) notas55[it.key()].mais(it.value());
    for (auto it = outro.itens.cbegin(); it != outro.itens.cend(); ++it) itens[it.key()].mais(it.value());
    for (auto it = outro.cfop.cbegin(); it != outro.cfop.cend(); ++it) cfop[it.key()].mais(it.value());
  }
};

// An amount as the files write it ("1.000,50", "-3", "") in millionths.
inline qint64 MilionesimosDoArquivo(const QByteArray& texto) {
  QByteArray t = texto.trimmed();
  t.replace(".", "");
  if (t.isEmpty()) return 0;
  const bool negativo = t.startsWith('-');
  if (negativo) t = t.mid(1);
  const int virgula = t.indexOf(',');
  const QByteArray inteiros = virgula < 0 ? t : t.left(virgula);
  const QByteArray decimais = (virgula < 0 ? QByteArray() : t.mid(virgula + 1)).leftJustified(6, '0');
  const qint64 m = inteiros.toLongLong() * 1000000 + decimais.toLongLong();
  return negativo ? -m : m;
}

inline FigurasEfd FigurasDoArquivo(const QByteArray& conteudo) {
  FigurasEfd f;
  QByteArray texto = conteudo;
  texto.replace("\r\n", "\n");
  texto.replace('\r', '\n');
  QString dtIni, dtFin, dataNota;
  auto valores = [](const QList<QByteArray>& c, std::initializer_list<int> campos) {
    QList<qint64> r;
    for (int i : campos) r << MilionesimosDoArquivo(c.value(i));
    return r;
  };
  for (const QByteArray& linha : texto.split('\n')) {
    if (linha.startsWith("|9999|")) break;
    const QList<QByteArray> c = linha.split('|');
    if (c.size() < 3 || !c[0].isEmpty()) continue;
    const QString reg = QString::fromLatin1(c[1]);
    ++f.registros[reg];
    if (reg == "E100") {
      dtIni = QString::fromLatin1(c[2]);
      dtFin = QString::fromLatin1(c[3]);
    } else if (reg == "E110") {
      f.apuracao << FigurasEfd::Periodo{dtIni, dtFin, valores(c, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})};
    } else if (reg == "C100") {
      dataNota = QString::fromLatin1(c[11]);
      if (c[5] == "55")
        f.notas55[{dataNota.mid(4, 4), dataNota.mid(2, 2)}].mais(
            valores(c, {12, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
    } else if (reg == "C170") {
      const QByteArray cfop = c.value(11);
      const char lado = cfop.isEmpty() ? ' ' : cfop[0];
      const QString tipo = QByteArray("123").contains(lado) ? "ENT" : QByteArray("567").contains(lado) ? "SAI" : "";
      if (!tipo.isEmpty())
        f.itens[{dataNota.mid(4, 4), dataNota.mid(2, 2), tipo}].mais(
            valores(c, {7, 8, 13, 15, 16, 18, 22, 24, 26, 29, 30, 32, 35, 36, 38}));
    } else if (reg == "C190") {
      f.cfop[QString::fromLatin1(c[3])].mais(valores(c, {5, 6, 7, 8, 9, 10, 11}));
    }
  }
  return f;
}

// The exact value of a query's cell, to compare with millionths.
inline ValorExato ValorDaCelula(fb::Query& q, int linha, const QString& coluna) {
  const int c = q.fieldIndex(coluna);
  ValorExato v;
  v.soma(q.value(linha, c), q.column(c));
  return v;
}
inline ValorExato Exato(qint64 milionesimos) { return ValorExato::DeMilionesimos(milionesimos); }
