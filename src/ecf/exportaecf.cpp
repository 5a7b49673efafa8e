/*
 * Writes the rows of one ECF register table to a text file, one line per row: '|', the register
 * code, '|', then each field followed by '|', encoded as Windows-1252 and ending in CRLF.
 * ExportaTabelaEcf sorts the rows by CODIGO and looks up each row's register by its REG. Before
 * the rows of a period register it queries and writes their period line, and again whenever the
 * period changes. linhaEcf finds each field's column by name, and textoDoCampo formats the value.
 * The result is the count of lines written.
 */
#include "ecf/exportaecf.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/dmdbmovra.h"
#include "ecf/registrosecf.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

// A column whose sqlType equals this has its trailing blanks dropped in textoDoCampo.
constexpr int kSqlChar = 452;
// Lines written between two calls that let the windows repaint.
constexpr int kLinhasEntreRepinturas = 500;  // CHAR(n): the engine fills it with blanks up to its size

// The text of a field in an ECF line.
QString textoDoCampo(const CampoEcf& campo, const QVariant& valor, const fb::Column& coluna) {
  // A null value leaves the field empty, so the line holds "||".
  if (valor.isNull() || !valor.isValid()) return QString();
  if (coluna.type == fb::FieldType::Numeric) {
    const qint64 bruto = valor.toLongLong();
    const bool negativo = bruto < 0;
    // Written as -(bruto+1)+1 so that the most negative qint64 is not negated in signed
    // arithmetic.
    const quint64 magnitude = negativo ? quint64(-(bruto + 1)) + 1 : quint64(bruto);
    // The scale is negative, so 1 - scale pads enough digits for one before the comma. With scale
    // -2, 12345 gives "123,45" and 5 gives "005", then "0,05".
    QString digitos = QString::number(magnitude).rightJustified(1 - coluna.scale, QLatin1Char('0'));
    digitos.insert(digitos.size() + coluna.scale, QLatin1Char(','));
    return (negativo ? QStringLiteral("-") : QString()) + digitos;
  }
  if (coluna.type == fb::FieldType::Integer || coluna.type == fb::FieldType::BigInt) {
    const qint64 n = valor.toLongLong();
    // Non-negative integers are zero-padded to the field's width, so 7 with largura 3 gives "007".
    // Negative numbers are not padded.
    return n >= 0 ? QString::number(n).rightJustified(campo.largura, QLatin1Char('0')) : QString::number(n);
  }
  QString t = valor.toString();
  if (coluna.sqlType == kSqlChar)
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

// A line from a row: valor(i) is column i of columns.
QString linhaEcf(const RegistroEcf& r, const std::vector<fb::Column>& colunas, const std::function<QVariant(int)>& valor) {
  QString l = QLatin1Char('|') + r.codigo + QLatin1Char('|');
  // The fields follow the register's own order, not the query's column order. Names match without
  // regard to case.
  for (const CampoEcf& c : r.campos) {
    int i = 0;
    while (i < int(colunas.size()) && colunas[size_t(i)].name.compare(c.nome, Qt::CaseInsensitive) != 0) ++i;
    if (i == int(colunas.size()))
      throw fb::Error(QStringLiteral("a coluna %1 do registro %2 não está nos dados exportados").arg(c.nome, r.codigo));
    l += textoDoCampo(c, valor(i), colunas[size_t(i)]) + QLatin1Char('|');
  }
  return l;
}

}  // namespace

// A codImporta that is not a number gives 0. "42" gives ECF_<registro>_CODIMPORTA_00042.txt.
QString NomeExportacaoEcf(const QString& registro, const QString& codImporta) {
  return QStringLiteral("ECF_") + registro + QStringLiteral("_CODIMPORTA_") +
         QString::number(codImporta.toInt()).rightJustified(5, QLatin1Char('0')) + QStringLiteral(".txt");
}

qint64 ExportaTabelaEcf(TdmdbMovra& dm, fb::Query& dados, const QString& arquivo, const std::function<void()>& anda) {
  const int colReg = dados.fieldIndex(QStringLiteral("REG"));
  if (colReg < 0) throw fb::Error(QStringLiteral("os dados exportados não são de uma tabela de registro ECF"));
  QFile saida(arquivo);
  // Truncate empties any existing file first.
  if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fb::Error(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser criado: ") + saida.errorString());
  auto grava = [&](const QString& linha) {
    QByteArray bytes;
    try {
      // A character that Windows-1252 cannot hold is reported as a write failure of this file.
      bytes = fb::toWin1252(linha + QStringLiteral("\r\n"));
    } catch (const fb::Error& e) {
      throw fb::Error(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser gravado: ") + e.text());
    }
    if (saida.write(bytes) != bytes.size())
      throw fb::Error(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser gravado: ") +
                      saida.errorString());
  };

  // The rows go in the order the file had them (their keys are drawn line after line), whatever
  // order the grid shows: a period line is written once, before the rows under it.
  const int colCodigo = dados.fieldIndex(QStringLiteral("CODIGO"));
  std::vector<int> ordem;
  // The stable sort keeps the walk's order for rows with equal codes. Without a CODIGO column, the
  // walk's order stands.
  for (dados.first(); !dados.eof(); dados.next()) ordem.push_back(dados.recNo());
  if (colCodigo >= 0)
    std::stable_sort(ordem.begin(), ordem.end(), [&dados, colCodigo](int a, int b) {
      return dados.value(a, colCodigo).toLongLong() < dados.value(b, colCodigo).toLongLong();
    });

  const int colPeriodo = dados.fieldIndex(QStringLiteral("CODPERIODO"));
  QVariant periodoAnterior;
  qint64 linhas = 0;
  for (const int linha : ordem) {
    const QString codigo = dados.value(linha, colReg).toString().trimmed();
    const RegistroEcf* r = RegistroEcfDoCodigo(codigo);
    if (!r) throw fb::Error(QStringLiteral("o registro %1 não é um registro ECF que se exporta").arg(codigo));
    // A period register's rows go under their period line, written again when the period changes.
    if (!r->periodo.isEmpty() && colPeriodo >= 0 && dados.value(linha, colPeriodo) != periodoAnterior) {
      periodoAnterior = dados.value(linha, colPeriodo);
      const RegistroEcf* pai = RegistroEcfDoCodigo(r->periodo);
      // The period line is read through the module's database and transaction.
      fb::Statement s(dm.db, dm.tr);
      s.prepare(QStringLiteral("SELECT * FROM ") + pai->tabela + QStringLiteral(" WHERE CODIGO = ?"));
      s.bindAll({periodoAnterior});
      s.open();
      // When no period row has that key, no period line is written and the count stays.
      if (s.fetch()) {
        grava(linhaEcf(*pai, s.columns(), [&s](int i) { return s.value(i); }));
        ++linhas;
      }
    }
    grava(linhaEcf(*r, dados.columns(), [&](int i) { return dados.value(linha, i); }));
    // The count includes period lines, so anda runs when a data row brings the count to a multiple
    // of 500.
    if (++linhas % kLinhasEntreRepinturas == 0 && anda) anda();
  }
  saida.close();
  // Closing flushes the buffer, so a late write error surfaces here.
  if (saida.error() != QFileDevice::NoError)
    throw fb::Error(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser gravado: ") + saida.errorString());
  return linhas;
}
