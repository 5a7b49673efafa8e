// The import of DMA files: a file holding every record type lands field by field in its tables,
// the lines of types without layout whole among the unforeseen ones, blank lines and the
// end-of-file mark skipped; a line that cannot be stored leaves nothing of its file, and the
// mended file is imported afterwards under the same name.
#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>

#include "arquivo_dma.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "dma/importadma.h"
#include "dma/layoutsdma.h"
#include "support/banco_teste.h"
#include "support/consultas_teste.h"

using namespace dma_teste;
using testing_support::BancoDeTeste;

namespace {

// Every row of the import in a table, in key order, with the columns asked for.
std::vector<std::vector<QVariant>> linhas(BancoDeTeste& b, const QString& tabela, const QStringList& colunas,
                                          const QString& codImporta) {
  DataSource* ds = b.dm.AbreConsultaPadrao(
      QString(), {"SELECT " + colunas.join(", ") + " FROM " + tabela + " WHERE COD_DMAIMP = ? ORDER BY CODIGO"},
      {codImporta.toInt()});
  fb::Query& q = *ds->dataSet();
  q.fetchAll();
  std::vector<std::vector<QVariant>> r;
  for (int i = 0; i < q.rowCount(); ++i) {
    r.emplace_back();
    for (int c = 0; c < q.fieldCount(); ++c) r.back().push_back(q.value(i, c));
  }
  b.dm.FechaQueryGenerico(ds);
  return r;
}

int total(BancoDeTeste& b, const QString& tabela) { return int(b.conta("SELECT COUNT(*) FROM " + tabela)); }

TEST(ImportaDma, AFileOfEveryRecordTypeLandsFieldByField) {
  BancoDeTeste b;
  const std::vector<Registro> registros = RegistrosArquivoA();
  const QString caminho = b.dir.write("DMA_MARCO.txt", ArquivoDma(registros));
  ImportadorDma imp(b.dm);
  qint64 contado = 0;
  imp.aoContar = [&](qint64 n) { contado = n; };
  imp.Importa(caminho);
  ASSERT_FALSE(imp.CodImporta.isEmpty());
  EXPECT_TRUE(imp.Completa);
  EXPECT_EQ(contado, qint64(registros.size()) + 2);  // the blank line and the Ctrl-Z count as read
  EXPECT_EQ(imp.cc_linha, contado);

  // The header row: the folder with its separator, the name, the fixed description.
  EXPECT_EQ(testing_support::texto(b, "SELECT DIR_ARQUIVO FROM DMA_111_IMPORTA"), QFileInfo(caminho).path() + "/");
  EXPECT_EQ(testing_support::texto(b, "SELECT NOME_ARQUIVO FROM DMA_111_IMPORTA"), "DMA_MARCO.txt");
  EXPECT_EQ(testing_support::texto(b, "SELECT DESCRICAO FROM DMA_111_IMPORTA"), "ARQUIVO DMA IMPORTADO");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA WHERE DATA_IMP = CURRENT_DATE"), 1);

  // Every record of a stored type, column by column, in file order within its table.
  std::map<QString, std::vector<const Registro*>> porTabela;
  QStringList inteiras;
  for (const Registro& r : registros) {
    if (r.tabela.isEmpty()) inteiras << r.linha();
    else porTabela[r.tabela].push_back(&r);
  }
  EXPECT_EQ(porTabela.size(), 16u);
  for (const auto& [tabela, regs] : porTabela) {
    QStringList colunas;
    for (const Campo& c : regs.front()->campos) colunas << c.coluna;
    const auto rows = linhas(b, tabela, colunas, imp.CodImporta);
    ASSERT_EQ(rows.size(), regs.size()) << tabela.toStdString();
    for (size_t i = 0; i < regs.size(); ++i)
      for (size_t c = 0; c < regs[i]->campos.size(); ++c) {
        const Campo& campo = regs[i]->campos[c];
        const QVariant& v = rows[i][c];
        SCOPED_TRACE(tabela.toStdString() + "." + campo.coluna.toStdString());
        ASSERT_EQ(v.isNull(), campo.esperado.isNull()) << v.toString().toStdString();
        if (campo.esperado.isNull()) continue;
        if (campo.esperado.typeId() == QMetaType::QDate) {
          EXPECT_EQ(v.toDate(), campo.esperado.toDate());
        } else if (campo.esperado.typeId() == QMetaType::QString) {
          EXPECT_EQ(v.toString(), campo.esperado.toString());
        } else {
          EXPECT_EQ(v.toLongLong(), campo.esperado.toLongLong());  // numbers, amounts in cents
        }
      }
  }
  // Codes keep their zeros; the lines of the types without layout and of no type stay whole.
  EXPECT_EQ(testing_support::texto(b, "SELECT TIPO_NAT_EST FROM DMA_REG12"), "01");
  QStringList guardadas;
  for (const auto& r : linhas(b, "DMA_112_NAOPREVISTO", {"TEXTO_LINHA"}, imp.CodImporta)) guardadas << r[0].toString();
  EXPECT_EQ(guardadas, inteiras);
  EXPECT_EQ(imp.RegistrosGravados, qint64(registros.size()));
  for (const char* t : {"DMA_REG19", "DMA_REG20", "DMA_REG30", "DMA_REG31"}) EXPECT_EQ(total(b, t), 0) << t;
}

TEST(ImportaDma, ALineThatCannotBeStoredLeavesNothingOfItsFile) {
  BancoDeTeste b;
  std::vector<Registro> registros = RegistrosArquivoB();
  const std::vector<Registro> bons = registros;
  // Line 4 (after the blank line 3): an amount with a letter.
  registros[2].campos[8].texto = "0000001234A5";
  struct Caso {
    const char* oQue;
    std::vector<Registro> registros;
    QString esperado;
  };
  Registro semAno = bons[1];
  semAno.campos[1].texto = "    ";  // ANOREF is required
  std::vector<Registro> comAnoEmBranco = bons;
  comAnoEmBranco[1] = semAno;
  const Caso casos[] = {
      {"valor com letra", registros, "linha 4 do arquivo recusada"},
      {"ano em branco", comAnoEmBranco, "linha 2 do arquivo recusada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    const QString caminho = b.dir.write("DMA_ABRIL.txt", ArquivoDma(c.registros));
    ImportadorDma imp(b.dm);
    try {
      imp.Importa(caminho);
      ADD_FAILURE() << "importado";
    } catch (const ErroImportacao& e) {
      EXPECT_TRUE(e.text().contains(c.esperado)) << e.text().toStdString();
    }
    EXPECT_TRUE(imp.CodImporta.isEmpty());
    EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
    for (const QString& t : TabelasImportacaoDma()) EXPECT_EQ(total(b, t), 0) << t.toStdString();
  }
  ASSERT_EQ(b.dialogos.errosSql.size(), 2);
  EXPECT_TRUE(b.dialogos.errosSql[0].contains("VLR_BASECALC")) << b.dialogos.errosSql[0].toStdString();

  // Mended, the file of the same name is imported.
  ImportadorDma imp(b.dm);
  imp.Importa(b.dir.write("DMA_ABRIL.txt", ArquivoDma(bons)));
  EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 1);
  EXPECT_EQ(total(b, "DMA_REG11"), 4);
}

TEST(ImportaDma, AFileThatCannotBeOpenedWritesNoHeader) {
  BancoDeTeste b;
  ImportadorDma imp(b.dm);
  EXPECT_THROW(imp.Importa(b.dir.file("nao_existe.txt")), fb::Error);
  EXPECT_EQ(total(b, "DMA_111_IMPORTA"), 0);
}

}  // namespace
