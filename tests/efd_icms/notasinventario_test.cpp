// The consultations of notes, participants, items and inventory, without a window: on the test
// fixture, a generated file and real files, each imported twice (same participant and item codes
// in both imports), every row and every total is compared with what the file itself says.
#include "efd_icms/notasinventario.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/dmdbmovra.h"
#include "core/somacoluna.h"
#include "efd_icms/arquivo_efd.h"
#include "efd_icms/conteudo_efd.h"
#include "efd_icms/importaefdicms.h"
#include "gerador_efd_icms.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// A database holding the file imported twice, under two names.
struct DuasImportacoes {
  BancoDeTeste b;
  ConteudoEfd arquivo;
  QStringList codigos;
  // The file is parsed before either import, and each pass writes the same bytes under its own
  // name, so the two imports differ only in their CodImporta; codigos keeps those codes in import
  // order, index 0 for the first and 1 for the second.
  explicit DuasImportacoes(const QByteArray& bytes) : arquivo(LeConteudoEfd(bytes)) {
    for (const char* nome : {"primeira.txt", "segunda.txt"}) {
      ImportadorEfdIcms imp(b.dm);
      imp.Importa(b.dir.write(nome, bytes), false);
      codigos << imp.CodImporta;
    }
  }
  // Each query of the data module's pool that is active adds one, so the result is how many pooled
  // queries are taken at that moment.
  int consultasEmUso() {
    int n = 0;
    for (fb::Query* q : b.dm.qr) n += q->active();
    return n;
  }
};

// Every row of a data set read, and the query given back.
struct Linhas {
  TdmdbMovra& dm;
  fb::Query* q;
  // Fetching every row up front makes rowCount the full size of the result, not only the rows
  // already fetched.
  Linhas(TdmdbMovra& d, DataSource* ds) : dm(d), q(ds->dataSet()) { q->fetchAll(); }
  // The query goes back to the pool when the Linhas leaves its scope, so while a Linhas lives it
  // holds one pooled query.
  ~Linhas() { dm.FechaQueryGenerico(q); }
  int size() const { return q->rowCount(); }
  QString texto(int linha, const char* campo) const { return q->text(linha, coluna(campo)); }
  QVariant valor(int linha, const char* campo) const { return q->value(linha, coluna(campo)); }
  // A field the query lacks gives a negative index; the failed expectation is recorded, but the
  // index is still returned and used.
  int coluna(const char* campo) const {
    const int c = q->fieldIndex(QString::fromLatin1(campo));
    EXPECT_GE(c, 0) << campo;
    return c;
  }
  // The column's exact total, written as the pages write it.
  QString soma(const char* campo) const { return SomaDaColuna(*q, QString::fromLatin1(campo)).Formatado(); }
};

// The name feeds SCOPED_TRACE, and the function builds the case's bytes anew each time it is
// called.
struct Caso {
  const char* nome;
  QByteArray (*bytes)();
};

QByteArray amostra(const char* nome) { return testing_support::readFile(QStringLiteral(SAMPLES_DIR) + "/efd-icms-ipi/" + nome); }
// The generated file is read back into memory while its temporary folder is still in scope.
QByteArray gerado() {
  testing_support::TempDir d;
  GeraArquivoEfdIcms(d.file("g.txt"), 3000);
  return testing_support::readFile(d.file("g.txt"));
}

// The first two cases are the fixture and a generated file; the last two are sample files read
// from SAMPLES_DIR. The inventory test uses only the first two.
const Caso kArquivos[] = {
    {"fixture", arquivoNotas},
    {"gerado", gerado},
    {"eficaz 014", [] { return amostra("eficaz-exemplo-2020-09-v014.txt"); }},
    {"parseefd 005", [] { return amostra("parseefd-2012-01-v005-signed.txt"); }},
};

TEST(NotasEfdIcms, EveryNoteOnceWithItsParticipantTaxLinesGoodsAndTheFilesTotals) {
  for (const Caso& caso : kArquivos) {
    SCOPED_TRACE(caso.nome);
    DuasImportacoes d(caso.bytes());
    const ConteudoEfd& arq = d.arquivo;
    const int n = int(arq.notas.size());
    ASSERT_GT(n, 0);

    // The notes of both imports, each once, with the participant of its own import.
    {
      // An empty import code and an empty order ask for every import. Rows come import by import
      // in file order, so row i is note i % n of import i / n; with n = 3, row 4 is note 1 of the
      // second import.
      Linhas notas(d.b.dm, EFD_ICMS_CsNotasComParticip(d.b.dm, QString(), QString()));
      ASSERT_EQ(notas.size(), 2 * n);
      for (int i = 0; i < notas.size(); ++i) {
        const NotaDoArquivo& nota = arq.notas[i % n];
        SCOPED_TRACE(i);
        ASSERT_EQ(notas.texto(i, "CODIMPORTA"), d.codigos[i / n]);
        ASSERT_EQ(notas.texto(i, "NUM_DOC").toLongLong(), nota.numDoc.toLongLong());
        ASSERT_EQ(notas.valor(i, "VL_DOC").toLongLong(), nota.vlDoc);
        ASSERT_EQ(notas.texto(i, "NOME"), arq.participantes.value(nota.codPart));
        // This column is filled with the row's own import code only when the file holds a 0150 for
        // the participant. Otherwise it is empty, which shows the join never reaches the other
        // import's participant.
        ASSERT_EQ(notas.texto(i, "COD_IMP_EM_0150"),
                  arq.participantes.contains(nota.codPart) ? d.codigos[i / n] : QString());
        // Any IND_OPER other than "0", a missing one included, counts as an exit; trimmed because
        // the column may come padded.
        ASSERT_EQ(notas.texto(i, "TIPO_OPER").trimmed(), nota.indOper == "0" ? "ENTRADAS" : "SAIDAS");
      }
      // Both totals are doubled because each note is present once per import.
      const TotaisNotas t = TotalizaNotas(*notas.q);
      EXPECT_EQ(t.entradas, TextoCentavos(2 * arq.somaVlDoc(true)));
      EXPECT_EQ(t.saidas, TextoCentavos(2 * arq.somaVlDoc(false)));

      // The tax lines and goods of a spread of notes of the second import.
      const int passo = std::max(1, n / 40);
      // The step keeps the sample near 40 notes: with n = 100 the step is 2, and below 40 notes
      // every note is checked.
      for (int j = 0; j < n; j += passo) {
        const NotaDoArquivo& nota = arq.notas[j];
        // Row n + j is note j of the second import, and its CODIGO is the key that opens its C190
        // tax lines and C170 goods.
        const QString chave = notas.texto(n + j, "CODIGO");
        SCOPED_TRACE(chave.toStdString());
        Linhas tributos(d.b.dm, EFD_ICMS_AbreItensDaNota(d.b.dm, chave, QString()));
        EXPECT_EQ(tributos.size(), nota.linhasC190);
        EXPECT_EQ(tributos.soma("VL_OPR"), TextoCentavos(nota.vlOpr));
        Linhas mercadorias(d.b.dm, EFD_ICMS_AbreItensDaNota_2(d.b.dm, chave, QString()));
        ASSERT_EQ(mercadorias.size(), nota.linhasC170);
        EXPECT_EQ(mercadorias.soma("VL_ITEM"), TextoCentavos(nota.vlItem));
        for (int k = 0; k < mercadorias.size(); ++k) {
          // Goods are expected in the order of the note's C170 lines in the file.
          EXPECT_EQ(mercadorias.texto(k, "COD_ITEM"), nota.itens[k]);
          EXPECT_EQ(mercadorias.texto(k, "DESCR_ITEM"), arq.itens.value(nota.itens[k]));
          EXPECT_EQ(mercadorias.texto(k, "CODIMPORTA"), d.codigos[1]);
        }
      }
    }

    // Tax lines of one import, then of every import.
    for (const QString& codigo : d.codigos) {
      // A single import's code restricts the tax lines to that import, so the count and the VL_OPR
      // total match the file once, not twice.
      Linhas itens(d.b.dm, EFD_ICMS_CsItensNotas(d.b.dm, codigo, QString()));
      EXPECT_EQ(itens.size(), arq.linhasC190());
      EXPECT_EQ(itens.soma("VL_OPR"), TextoCentavos(arq.somaVlOpr()));
      for (int i = 0; i < itens.size(); ++i) ASSERT_EQ(itens.texto(i, "CODIMP_EM_NOTA"), codigo);
    }
    Linhas todos(d.b.dm, EFD_ICMS_CsItensNotas(d.b.dm, QString(), QString()));
    EXPECT_EQ(todos.size(), 2 * arq.linhasC190());
    EXPECT_EQ(todos.soma("VL_OPR"), TextoCentavos(2 * arq.somaVlOpr()));
  }
}

// On an empty database the totals are written as zero; the query is given back by hand because no
// Linhas holds it.
TEST(NotasEfdIcms, NoNotesGiveZeroTotals) {
  BancoDeTeste b;
  DataSource* ds = EFD_ICMS_CsNotasComParticip(b.dm, QString(), QString());
  const TotaisNotas t = TotalizaNotas(*ds->dataSet());
  EXPECT_EQ(t.entradas, "0,00");
  EXPECT_EQ(t.saidas, "0,00");
  b.dm.FechaQueryGenerico(ds);
}

TEST(InventarioEfdIcms, TheListHoldsTheFilesH010LinesWithTheirItemAndUnitOfTheSameImport) {
  for (const Caso& caso : {kArquivos[0], kArquivos[1]}) {
    SCOPED_TRACE(caso.nome);
    DuasImportacoes d(caso.bytes());
    const ConteudoEfd& arq = d.arquivo;
    ASSERT_FALSE(arq.inventario.isEmpty());
    for (const QString& codigo : d.codigos) {
      SCOPED_TRACE(codigo.toStdString());
      Linhas lista(d.b.dm, EFD_ICMS_CsInventH010(d.b.dm, codigo, QString()));
      ASSERT_EQ(lista.size(), arq.inventario.size());
      for (int i = 0; i < lista.size(); ++i) {
        const InventarioDoArquivo& h = arq.inventario[i];
        EXPECT_EQ(lista.texto(i, "CODIMPORTA"), codigo);
        EXPECT_EQ(lista.texto(i, "COD_ITEM"), h.codItem);
        EXPECT_EQ(lista.texto(i, "DESCR_ITEM"), arq.itens.value(h.codItem));
        // The _1 columns come from the item's 0200 in the same import. They are empty when the
        // file has no 0200 for the item.
        EXPECT_EQ(lista.texto(i, "COD_ITEM_1"), arq.itens.contains(h.codItem) ? h.codItem : QString());
        EXPECT_EQ(lista.texto(i, "CODIMPORTA_1"), arq.itens.contains(h.codItem) ? codigo : QString());
        EXPECT_EQ(lista.texto(i, "COD_UNID"), h.unid);
        EXPECT_EQ(lista.texto(i, "DESCR_UNID"), arq.unidades.value(h.unid));
        EXPECT_EQ(lista.valor(i, "VL_ITEM").toLongLong(), h.vlItem);
      }
      EXPECT_EQ(lista.soma("VL_ITEM"), TextoCentavos(arq.somaInventario()));
      // The text file holds the statement of the import asked for.
      const QString sql = QString::fromLatin1(testing_support::readFile(d.b.dir.file("ExportaTxt/EFD_ICMS_CsInventH010.txt")));
      EXPECT_TRUE(sql.contains("    ( A.CODIMPORTA = " + codigo + " )\r\n")) << sql.toStdString();

      // Each register table of block H: the import's lines of it.
      struct Registro {
        const char* codigo;
        DataSource* (*consulta)(TdmdbMovra&, const QString&, const QString&);
      } registros[] = {{"H001", EFD_ICMS_InventH001},
                       {"H005", EFD_ICMS_InventH005},
                       {"H010", EFD_ICMS_InventH010},
                       {"H020", EFD_ICMS_InventH020},
                       {"H030", EFD_ICMS_InventH030}};
      for (const Registro& r : registros) {
        Linhas linhas(d.b.dm, r.consulta(d.b.dm, codigo, QString()));
        EXPECT_EQ(linhas.size(), arq.registros.value(r.codigo)) << r.codigo;
        for (int i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas.texto(i, "CODIMPORTA"), codigo);
      }
    }
  }
  // The generated file's inventory adds up to its H005 total.
  const ConteudoEfd g = LeConteudoEfd(gerado());
  // The sum of the generated file's H010 values must equal the inventory total its H005 declares.
  EXPECT_EQ(g.somaInventario(), g.vlInv);
}

TEST(InventarioEfdIcms, AFileWithoutBlockHDataGivesEmptyGrids) {
  QByteArray a = arquivoEfd();
  for (const char* reg : {"|H005|", "|H010|", "|H020|", "|H030|"}) {
    const qsizetype i = a.indexOf(reg);
    // Removes the first line starting with the register, up to and including its newline: the
    // length is the newline's position plus one, minus the start.
    a.remove(i, a.indexOf('\n', i) + 1 - i);
  }
  DuasImportacoes d(a);
  for (auto consulta : {EFD_ICMS_InventH005, EFD_ICMS_InventH010, EFD_ICMS_InventH020, EFD_ICMS_InventH030,
                        EFD_ICMS_CsInventH010}) {
    Linhas linhas(d.b.dm, consulta(d.b.dm, d.codigos[1], QString()));
    EXPECT_EQ(linhas.size(), 0);
  }
  Linhas h001(d.b.dm, EFD_ICMS_InventH001(d.b.dm, d.codigos[1], QString()));
  // Block H's opening line was kept, so its table still holds one line for the import.
  EXPECT_EQ(h001.size(), 1);
}

// A sort names a column the consultation shows (a name two tables share included); anything else
// is refused before the database sees it, and no pooled query stays taken.
TEST(ConsultasNotasInventario, SortsByTheColumnsTheyShowAndRefuseAnyOtherText) {
  DuasImportacoes d(arquivoNotas());
  {
    // The sort names a column in lower case and with two keys, and it is accepted.
    Linhas porValor(d.b.dm, EFD_ICMS_CsNotasComParticip(d.b.dm, QString(), "vl_doc desc, CODIGO"));
    EXPECT_EQ(porValor.valor(0, "VL_DOC").toLongLong(), 100000);
    EXPECT_EQ(porValor.valor(porValor.size() - 1, "VL_DOC").toLongLong(), -5000);
    // COD_PART_1 is a column name two joined tables share, and it sorts without losing rows.
    Linhas porParticipante(d.b.dm, EFD_ICMS_CsNotasComParticip(d.b.dm, QString(), "COD_PART_1 DESC"));
    EXPECT_EQ(porParticipante.size(), 6);
    Linhas porItem(d.b.dm, EFD_ICMS_CsInventH010(d.b.dm, d.codigos[0], "COD_ITEM DESC"));
    EXPECT_EQ(porItem.texto(0, "COD_ITEM"), "X999");
    Linhas h010(d.b.dm, EFD_ICMS_InventH010(d.b.dm, d.codigos[0], "VL_ITEM"));
    EXPECT_EQ(h010.texto(0, "COD_ITEM"), "X999");
  }
  // An unknown column and any text that is not a plain column name are refused with different
  // messages; a qualified name such as A.CODIGO counts as invalid too.
  struct Recusa {
    const char* ordem;
    const char* mensagem;
  } recusas[] = {
      {"NAO_EXISTE", "não é possível ordenar por \"NAO_EXISTE\""},
      {"NOME; DELETE FROM EFD_ICMS_C100", "ordem inválida"},
      {"A.CODIGO", "ordem inválida"},
  };
  for (const Recusa& r : recusas) {
    SCOPED_TRACE(r.ordem);
    // The unary plus turns each capture-free lambda into a plain function pointer, so the list
    // holds one element type.
    for (auto consulta : {+[](TdmdbMovra& dm, const QString& o) { return EFD_ICMS_CsNotasComParticip(dm, {}, o); },
                          +[](TdmdbMovra& dm, const QString& o) { return EFD_ICMS_CsItensNotas(dm, {}, o); },
                          +[](TdmdbMovra& dm, const QString& o) { return EFD_ICMS_CsInventH010(dm, "1", o); },
                          +[](TdmdbMovra& dm, const QString& o) { return EFD_ICMS_InventH005(dm, "1", o); }}) {
      try {
        consulta(d.b.dm, r.ordem);
        ADD_FAILURE() << "aceita";
      } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().startsWith("erro rotina ")) << e.what();
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(r.mensagem))) << e.what();
      }
      // After the refusal the pooled query must already be back in the pool.
      EXPECT_EQ(d.consultasEmUso(), 0);
    }
  }
  // The six C100 rows are all still there, so the DELETE in the refused order never reached the
  // database.
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM EFD_ICMS_C100"), 6);
}

// Every failure gives the pooled query back: no free query, a text file that cannot be written,
// no import chosen.
TEST(ConsultasNotasInventario, FailuresAreReportedAndLeaveNoQueryTaken) {
  DuasImportacoes d(arquivoNotas());
  // The folder of the text files cannot be made: a file holds its name.
  QFile(d.b.dir.write("ExportaTxt", "ocupado")).setPermissions(QFile::ReadOwner);
  for (auto consulta : {+[](TdmdbMovra& dm) { return EFD_ICMS_CsNotasComParticip(dm, {}, {}); },
                        +[](TdmdbMovra& dm) { return EFD_ICMS_CsInventH010(dm, "1", {}); }}) {
    // Cleared so that each consultation's single report is counted on its own.
    d.b.dialogos.errosSql.clear();
    EXPECT_THROW(consulta(d.b.dm), fb::Error);
    ASSERT_EQ(d.b.dialogos.errosSql.size(), 1);
    EXPECT_TRUE(d.b.dialogos.errosSql[0].contains("ExportaTxt")) << d.b.dialogos.errosSql[0].toStdString();
    EXPECT_EQ(d.consultasEmUso(), 0);
  }
  try {
    // An empty import code is refused as no import chosen; the next line shows a blank one is
    // refused too.
    EFD_ICMS_CsInventH010(d.b.dm, "", {});
    ADD_FAILURE() << "aceita";
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().contains("nenhuma importação escolhida")) << e.what();
  }
  EXPECT_THROW(EFD_ICMS_InventH001(d.b.dm, " ", {}), fb::Error);
  EXPECT_EQ(d.consultasEmUso(), 0);

  // Every pooled query taken.
  QList<DataSource*> tomadas;
  // Takes trivial queries until the pool is full, so the next consultation finds no free query.
  while (d.consultasEmUso() < TdmdbMovra::kTamanhoPool)
    tomadas << d.b.dm.AbreConsultaPadrao("", {"SELECT 1 FROM RDB$DATABASE"});
  try {
    EFD_ICMS_AbreItensDaNota_2(d.b.dm, "1", {});
    ADD_FAILURE() << "aceita";
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Não há consulta livre no banco de dados"))) << e.what();
  }
  // The queries taken here are handed back, because no Linhas owns them.
  for (DataSource* ds : tomadas) d.b.dm.FechaQueryGenerico(ds);
}

}  // namespace
