// The export of an ECF register table back to ECF text, and its import back.
#include <gtest/gtest.h>

#include "core/definicoestabelas.h"
#include "core/dmdbmovra.h"
#include "ecf/exportaecf.h"
#include "ecf/importaecf.h"
#include "ecf/registrosecf.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

QHash<QString, ColunaDefinida> colunasDe(const RegistroEcf& r) {
  QHash<QString, ColunaDefinida> h;
  for (const ColunaDefinida& c : ColunasDefinidas(*DefinicaoDaTabela(r.tabela))) h.insert(c.nome, c);
  return h;
}

// A line of the register with fields of every kind (texts with an accent and an apostrophe,
// dates and codes with leading zeros, integers and amounts with signs and thousands dots, blank
// fields, all fitting their columns) as the file writes it (first) and as the export writes it
// back (second): amounts without their thousands dots and with every decimal place.
std::pair<QString, QString> linhaDe(const RegistroEcf& r) {
  const auto colunas = colunasDe(r);
  QStringList arquivo = {QString(), r.codigo}, exportada = arquivo;
  int i = 0;
  for (const CampoEcf& f : r.campos) {
    ++i;
    const QString tipo = colunas[f.nome].tipo;
    QString t, e;
    if (f.nome == "IND_CTA") t = e = "A";
    else if (f.nome == "NOME_ESC") t = e = "LECF";  // how the import knows an ECF file
    else if (i % 5 == 0 && !colunas[f.nome].naoNulo) t = e = QString();
    else if (f.tipo == CampoEcf::Tipo::Texto)
      t = e = QString::fromUtf8("É'%1").arg(i).left(std::min(1 + i % 3, tipo.section('(', 1).section(')', 0, 0).toInt()));
    else if (f.largura > 0) t = e = "0" + QString::number(i % 9 + 1).repeated(f.largura - 1);
    else if (tipo == "INTEGER") t = e = QString("-%1").arg(i);
    else {
      t = QString("-%1.002,50").arg(i);
      e = "-" + QString::number(i) + "002,50" + (tipo.endsWith(",4)") ? "00" : "");
    }
    arquivo << t;
    exportada << e;
  }
  return {arquivo.join('|') + "|", exportada.join('|') + "|"};
}

TEST(ExportaEcf, EachRegistersRowsGoBackAsItsLinesAndImportToTheSameValues) {
  BancoDeTeste b;
  QStringList arquivo;
  for (const RegistroEcf& r : RegistrosEcf()) arquivo << linhaDe(r).first;
  ImportadorEcf imp(b.dm);
  imp.Importa(b.dir.write("ecf.txt", fb::toWin1252(arquivo.join("\r\n") + "\r\n")), false);

  QByteArray tudo;
  for (const RegistroEcf& r : RegistrosEcf()) {
    SCOPED_TRACE(r.codigo.toStdString());
    DataSource* ds = b.dm.ExibeTabela(imp.CodImporta, r.tabela, QString());
    const QString caminho = b.dir.file(NomeExportacaoEcf(r.codigo, imp.CodImporta));
    const qint64 n = ExportaTabelaEcf(b.dm, *ds->dataSet(), caminho);
    b.dm.FechaQueryGenerico(ds);
    const QByteArray bytes = testing_support::readFile(caminho);
    tudo += bytes;
    QString esperado;
    if (!r.periodo.isEmpty()) esperado += linhaDe(*RegistroEcfDoCodigo(r.periodo)).second + "\r\n";
    esperado += linhaDe(r).second + "\r\n";
    EXPECT_EQ(fb::fromWin1252(bytes).toStdString(), esperado.toStdString());
    EXPECT_EQ(n, r.periodo.isEmpty() ? 1 : 2);
  }

  // The exported lines import again, every field as the first import stored it.
  ImportadorEcf volta(b.dm);
  volta.Importa(b.dir.write("volta.txt", tudo), false);
  for (const RegistroEcf& r : RegistrosEcf()) {
    QStringList campos;
    for (const CampoEcf& c : r.campos) campos << "COALESCE(CAST(" + c.nome + " AS VARCHAR(20000)), '~')";
    const QString sql = "SELECT DISTINCT REG || '|' || " + campos.join(" || '|' || ") + " FROM " + r.tabela +
                        " WHERE CODIMPORTA = %1";
    EXPECT_EQ(b.dm.ConsultaValor("", {sql.arg(volta.CodImporta)}), b.dm.ConsultaValor("", {sql.arg(imp.CodImporta)}))
        << r.codigo.toStdString();
  }
  EXPECT_EQ(NomeExportacaoEcf("C050", "12"), "ECF_C050_CODIMPORTA_00012.txt");
}

}  // namespace
