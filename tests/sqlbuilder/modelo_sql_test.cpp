// The query model and its SQL writer, the wizard's steps on the model, and the texts the builder
// writes without a database (union, field search, C++ methods, query-component text).
#include <gtest/gtest.h>

#include "sqlbuilder/assistenteconsulta.h"
#include "sqlbuilder/classesql.h"
#include "sqlbuilder/geradoresmontasql.h"
#include "support/consultas_teste.h"
#include "support/dialogos_gravados.h"

using testing_support::erroDe;

namespace {

// Builds a table with its fields in the order given.
TInfTabela tabela(const QString& nome, const QStringList& campos = {}) {
  TInfTabela t;
  t.NomeTabela = nome;
  for (const QString& c : campos) {
    TCampo campo;
    campo.NomeCampo = c;
    t.AdicionaCampo(campo);
  }
  return t;
}

// Notas (A) left outer joined to Itens (B) on B.COD_NOTA = A.CODIGO, three select items (one with
// an alias), two WHERE conditions and one ORDER BY item.
TInfConsulta consultaExemplo(DialogosGravados& d) {
  TInfConsulta c;
  c.AdicionaTabela(tabela(QStringLiteral("NOTAS"), {QStringLiteral("CODIGO"), QStringLiteral("NUMERO")}));
  c.AdicionaTabela(tabela(QStringLiteral("ITENS"), {QStringLiteral("COD_NOTA"), QStringLiteral("VALOR")}));
  c.DefineApelidos();
  // The trailing 0, 0 pair gives "LEFT OUTER JOIN", as the next test shows, while 1, 1 gives
  // "RIGHT INNER JOIN". CondicaoJoin's true joins the condition by AND, and false joins it by OR.
  AdicionaJoin(c, 1,
               CondicaoJoin(c, QStringLiteral("ITENS"), QStringLiteral("COD_NOTA"), QStringLiteral("="), QStringLiteral("NOTAS"),
                            QStringLiteral("CODIGO"), true, 0, 0),
               0, 0);
  EXPECT_EQ(d.mensagens.size(), 1);  // every condition added is shown for confirmation
  // A select item written "field=alias" gets that alias. The second list is the ORDER BY.
  MontaSelectConsulta(c, {QStringLiteral("A.CODIGO"), QStringLiteral("A.NUMERO=NUM"), QStringLiteral("B.VALOR")},
                      {QStringLiteral("A.NUMERO")});
  TItemWhere w1;
  w1.Campo = QStringLiteral("A.NUMERO");
  w1.Operador = QStringLiteral(">");
  w1.Valor = QStringLiteral("100");
  w1.OpAnd = false;  // the first condition's AND/OR is not written
  c.Where.Adiciona(w1);
  TItemWhere w2;
  w2.Campo = QStringLiteral("B.VALOR");
  w2.Operador = QStringLiteral("IS NULL");
  w2.Valor = QStringLiteral("ignorado");
  // IS NULL takes no value, so "ignorado" is never written. w2 leaves OpAnd unset and is written
  // with AND.
  c.Where.Adiciona(w2);
  return c;
}

TEST(ModeloSql, WritesTheWholeStatementLineByLine) {
  DialogosGravados d;
  TInfConsulta c = consultaExemplo(d);
  QStringList l;
  c.MontaTextoSql(l, true, true);
  EXPECT_EQ(l, QStringList({"SELECT ", "A.CODIGO,", "A.NUMERO NUM,", "B.VALOR", "FROM NOTAS A", "LEFT OUTER JOIN ITENS B",
                            "    ON ( B.COD_NOTA = A.CODIGO )", "WHERE ( ", "    ( A.NUMERO > 100 )",
                            "    AND ( B.VALOR IS NULL )", " ) ", "ORDER BY A.NUMERO"}));
  // TextosSelect keeps the select fields without their aliases.
  EXPECT_EQ(c.TextosSelect, QStringList({"A.CODIGO", "A.NUMERO", "B.VALOR"}));
  EXPECT_EQ(c.TextoOrderByApelidos(), "ORDER BY A.NUMERO");
}

TEST(ModeloSql, WithoutAliasesEveryReferenceIsQualifiedByItsTable) {
  DialogosGravados d;
  TInfConsulta c = consultaExemplo(d);
  QStringList l;
  // The last argument chooses aliases: when false, every reference is qualified by its table name.
  c.MontaTextoSql(l, true, false);
  EXPECT_EQ(l, QStringList({"SELECT ", "NOTAS.CODIGO,", "NOTAS.NUMERO NUM,", "ITENS.VALOR", "FROM NOTAS", "LEFT OUTER JOIN ITENS",
                            "    ON ( ITENS.COD_NOTA = NOTAS.CODIGO )", "WHERE ( ", "    ( NOTAS.NUMERO > 100 )",
                            "    AND ( ITENS.VALOR IS NULL )", " ) ", "ORDER BY NOTAS.NUMERO"}));
}

TEST(ModeloSql, NamesWithLowerCaseAreQuotedInTheFromAndJoinLines) {
  DialogosGravados d;
  TInfConsulta c;
  c.AdicionaTabela(tabela(QStringLiteral("Notas"), {QStringLiteral("Codigo")}));
  c.AdicionaTabela(tabela(QStringLiteral("Itens")));
  c.AdicionaTabela(tabela(QStringLiteral("X")));
  c.DefineApelidos();
  // Table 1: two conditions, the second joined by OR; table 2: never chosen, no condition.
  AdicionaJoin(c, 1, CondicaoJoin(c, "Itens", "Nota", "=", "Notas", "Codigo", true, 1, 1), 1, 1);
  AdicionaJoin(c, 1, CondicaoJoin(c, "Itens", "Extra", "IS NULL", "Notas", "Codigo", false, 0, 0), 0, 0);
  // The field's quotes are written by the caller. Only table and field names given to the join are
  // quoted by the writer.
  c.Select.Adiciona(TItemSelect{QStringLiteral("A.\"Codigo\""), QString()});
  QStringList l;
  c.MontaTextoSql(l, false, true);
  EXPECT_EQ(l, QStringList({"SELECT ", "A.\"Codigo\"", "FROM \"Notas\" A", "RIGHT INNER JOIN \"Itens\" B",
                            "    ON ( B.\"Nota\" = A.\"Codigo\"", "    OR B.\"Extra\" IS NULL  )", "JOIN X C"}));
  QStringList campos;
  c.ListaCamposConsulta(campos);
  EXPECT_EQ(campos, QStringList({"A.\"Codigo\""}));
}

TEST(ModeloSql, EmptySelectWritesNoSelectLineAndIndexesOutOfRangeFailWithTheirTexts) {
  TInfConsulta c;
  c.AdicionaTabela(tabela(QStringLiteral("T")));
  QStringList l;
  c.MontaTextoSql(l, true, true);
  // With nothing selected no SELECT line is written, and the single table still gets its letter.
  EXPECT_EQ(l, QStringList({"FROM T A"}));

  TInfConsulta vazia;
  TInfJoin j;
  TInfTabela t;
  // Each case pairs a call with the exact text that erroDe must catch from it.
  struct Caso {
    std::function<void()> f;
    const char* texto;
  } casos[] = {
      {[&] { vazia.Select.Item(0); }, "item select fora dos limites na classe"},
      {[&] { vazia.Where.Exclui(0); }, "item where fora dos limites na classe"},
      {[&] { vazia.ItemOrderBy(0); }, "item pretendido está além do limite"},
      {[&] { vazia.Tabela(0); }, "indice da tabela na consulta (0)fora dos limites"},
      {[&] { c.TemJoin(0); }, "não pode haver join para a tabela índice 0 da consulta"},
      {[&] { c.DefineTipoJoin(1, 0, 0); }, "indice da tabela na consulta (1)fora dos limites"},
      {[&] { j.Condicao(0); }, "erro indice TItemJoin em TInfJoin"},
      {[&] { t.Campo(0); }, "indice campotab (0)fora do limite"},
      {[&] { vazia.MontaTextoSql(l, true, true); }, "indice da tabela na consulta (0)fora dos limites"},
  };
  for (const Caso& k : casos) EXPECT_EQ(erroDe(k.f), QString::fromUtf8(k.texto));
  // TextoOrderBy answers an out-of-range index with an empty text instead of throwing.
  EXPECT_EQ(vazia.TextoOrderBy(3), QString());
}

TEST(ModeloSql, ListsAndClearingKeepWhatTheyShould) {
  TInfConsulta c;
  c.AdicionaOrderBy("A.X");
  c.AdicionaOrderBy("A.Y");
  c.AdicionaOrderBy("A.X");
  // Duplicates are allowed in the ORDER BY list, and ExcluiOrderBy removes the first one only.
  c.ExcluiOrderBy("A.X");
  QStringList o;
  c.ListaOrderBy(o, true);
  EXPECT_EQ(o, QStringList({"A.Y", "A.X"}));  // only the first of two equal items goes

  c.Select.Adiciona(TItemSelect{"A.X", ""});
  c.Select.Adiciona(TItemSelect{"A.Y", ""});
  // Aliases are applied only to fields already selected, and the first alias for a field wins.
  // Names not selected and lines without "=" are ignored.
  c.Select.LeApelidos({"A.Y=TOTAL", "A.Y=OUTRO", "A.Z=NADA", "semigual"});
  QStringList a;
  c.Select.ListaApelidos(a);
  // ListaApelidos writes every select item as "field=alias", including an empty alias.
  EXPECT_EQ(a, QStringList({"A.X=", "A.Y=TOTAL"}));
  c.LimpaDados();
  EXPECT_EQ(c.Select.Quantidade(), 2);  // the select list stays

  // A table added to a query starts unjoined; clearing a table keeps its join.
  DialogosGravados d;
  TInfTabela t = tabela("T");
  // The table is given a join before being added, to show that the copy in the query starts
  // unjoined.
  t.DefineTipoJoin(0, 1);
  c.AdicionaTabela(t);
  EXPECT_FALSE(c.Tabela(0).TemJoin());
  t.LimpaDados();
  EXPECT_TRUE(t.TemJoin());
}

TEST(ModeloSql, TheWizardReadsAliasesAndJoinsTablesByTheirFirstLetter) {
  EXPECT_EQ(ApelidoCampoSelecionado("A.VALOR=TOTAL"), "TOTAL");
  EXPECT_EQ(ApelidoCampoSelecionado("A.VALOR"), "");
  EXPECT_EQ(CampoSelecionado("A.VALOR=TOTAL"), "A.VALOR");
  DialogosGravados d;
  TInfConsulta c;
  c.AdicionaTabela(tabela("T"));
  // CondicaoJoin looks tables up by name and finds the first T for both sides, so both conditions
  // carry the letter A.
  c.AdicionaTabela(tabela("T"));  // a table joined to itself
  c.DefineApelidos();
  TItemJoin j = CondicaoJoin(c, "T", "PAI", "=", "T", "CODIGO", true, 0, 0);
  EXPECT_EQ(j.Apelido1, "A");
  EXPECT_EQ(j.Apelido2, "A");
  // The first condition fixes the join words; later choices do not change them.
  AdicionaJoin(c, 1, j, 1, 1);
  // The 0, 0 pair would give LEFT OUTER JOIN, but the first condition's 1, 1 pair stays in force.
  AdicionaJoin(c, 1, j, 0, 0);
  EXPECT_EQ(c.Tabela(1).Join.PalavrasJoin(), "RIGHT INNER JOIN");
}

TEST(TextosMontaSql, UnionTakesEachColumnOnceAndNullWhereATableLacksIt) {
  const auto campos = [](const QString& t) {
    return t == "A" ? QStringList({"X", "Y"}) : QStringList({"y", "Z"});
  };
  // B's "y" matches A's "Y", so Y is taken once under A's spelling, and Z comes last. Each branch
  // writes NULL for a column its table lacks.
  const QStringList l = TextoUneCampos({"A", "B"}, campos);
  const QStringList esperado = {"SELECT", "X,", "Y,", "Z", "", "FROM ", "(", "",
                                "/*------------ INICIO DA UNIÃO ----------------- */", "", "SELECT", "    X,", "    Y,",
                                "    NULL Z", "FROM A", "", "UNION ALL", "", "SELECT", "    NULL X,", "    Y,", "    Z",
                                "FROM B", "", ")", "/*------------ FIM DA UNIÃO ----------------- */"};
  EXPECT_EQ(l, esperado);
  EXPECT_TRUE(TextoUneCampos({}, campos).isEmpty());
}

TEST(TextosMontaSql, FieldSearchQuotesTheTypedTextAndIncludesSystemColumnsOnlyWhenAsked) {
  QStringList l = ComandoLocalizaCampo("co'd_%", "", true);
  // The quote is doubled, "_" and "%" are escaped, and the text is uppercased and wrapped in "%".
  EXPECT_EQ(l.last(), "WHERE UPPER( A.RDB$FIELD_NAME ) LIKE '%CO''D\\_\\%%' ESCAPE '\\' ");
  l = ComandoLocalizaCampo("", "", false);
  EXPECT_EQ(l.last(), "WHERE COALESCE( A.RDB$SYSTEM_FLAG, 0 ) = 0");
  l = ComandoLocalizaCampo("", "cad", true);
  EXPECT_EQ(l.last(), "WHERE UPPER( A.RDB$RELATION_NAME ) LIKE '%CAD%' ESCAPE '\\' ");
  // With no part typed and system columns included, no WHERE line is written, and the last line is
  // the join condition.
  EXPECT_TRUE(ComandoLocalizaCampo("", "", true).last().startsWith("ON( D.RDB$TYPE"));
}

TEST(TextosMontaSql, CppMethodsBindTheKeyCheckTheOrderAndEscapeTheSqlText) {
  DialogosGravados d;
  QStringList origem{"SELECT *", "FROM \"Tab\"", "order by X"}, destino{"antigo"};
  TParamsPrepTextoCpp p;
  p.TextoOrigem = &origem;
  p.TextoDestino = &destino;
  p.NomeFrMens = "FrMensSped";
  p.NomeFuncao = "AbreTab";
  p.NomeCad = "TInfTab";
  p.NomeTabela = "TAB";
  // An empty NomeModArquivos makes PreparaTexto show a message and return false, and the
  // destination keeps its old lines.
  EXPECT_FALSE(p.PreparaTexto());
  EXPECT_EQ(d.mensagens, QStringList({"Variável [NomeModArquivos] vazio"}));
  EXPECT_EQ(destino, QStringList({"antigo"}));
  p.NomeModArquivos = "dmdbMovra";
  ASSERT_TRUE(p.PreparaTexto());
  const QString t = destino.join('\n');
  EXPECT_TRUE(destino.startsWith("//---------------------------------------------------------------------------"));
  EXPECT_TRUE(t.contains("TDataSource* __fastcall TdmdbMovra::AbreTab( AnsiString ordem )"));
  // Quotes in the SQL text are escaped for a C++ string literal.
  EXPECT_TRUE(t.contains("        qqq->SQL->Add( \"FROM \\\"Tab\\\"\" );"));
  EXPECT_TRUE(t.contains("        if( ordem.IsEmpty() )\n            qqq->SQL->Add( \"order by X\" );\n        else\n        {\n"
                         "            ValidaOrdem( ordem );\n            qqq->SQL->Add( \"ORDER BY \"+ordem );"));
  // The key is bound as the parameter "cod", and the check below proves it is never joined into
  // the text.
  EXPECT_TRUE(t.contains("        qqq->SQL->Add( \"WHERE CODIGO = :cod\" );\n        qqq->ParamByName( \"cod\" )->AsString = cod;"));
  EXPECT_FALSE(t.contains("+cod"));
  EXPECT_TRUE(t.contains("mens = \"erro rotina dmdbMovra::ObtemDadosTInfTab:\"+ e.Message;"));
  // The last four lines are the declarations for the module's header.
  EXPECT_EQ(destino.mid(destino.size() - 4),
            QStringList({"", "CABEÇALHO FUNÇÕES PARA TdmdbMovra.H", "    TDataSource* __fastcall AbreTab( AnsiString ordem );",
                         "    TInfTab __fastcall ObtemDadosTInfTab( AnsiString cod );"}));
}

TEST(TextosMontaSql, QueryComponentAndGenericQueryTexts) {
  TInfConsulta c;
  c.AdicionaTabela(tabela("T"));
  c.Select.Adiciona(TItemSelect{"A.X", ""});
  EXPECT_EQ(TextoComponenteConsulta(c, true),
            QStringList({"    qr.Close;", "    qr.SQL.Clear();", "    qr.SQL.Add( \"SELECT \" );", "    qr.SQL.Add( \"A.X\" );",
                         "    qr.SQL.Add( \"FROM T A\" );", "    if( ordem.IsEmpty() ) then", "        qr.SQL.Add( 'ORDER BY ' );",
                         "    else", "        qr.SQL.Add( 'ORDER BY '+ordem );", "    qr.Open;"}));
  // Each column name is added with a trailing comma.
  const QStringList g = TextoConsultaGenerica({"CODIGO", "NOME"});
  EXPECT_TRUE(g.contains("        qqq->SQL->Add( \"CODIGO,\" );"));
  EXPECT_TRUE(g.contains("        qqq->SQL->Add( \"NOME,\" );"));
  EXPECT_FALSE(TextoConsultaGenerica({}).join('\n').contains("SQL->Add"));
}

TEST(TextosMontaSql, PhpOptionsComeBackFromTheirFile) {
  OpcoesPhp o;
  o.Denominacao = "notas";
  o.Titulo = "Notas";
  o.Cabecalho = "Notas do mês";
  o.Paginacao = o.LigaEdicao = true;
  o.ChavesEdicao = {"seleciona campo", "CODIGO"};
  o.ChavesDetalhes = {"seleciona campo", "CODIGO"};
  o.ChaveEdicao = 1;
  // Seven detail parameters are written, but only six are read back, and a warning is added.
  for (int i = 0; i < 7; ++i) o.ParamsDetalhes << qMakePair(QString("p%1").arg(i), QString("v%1").arg(i));
  OpcoesPhp lido;
  QStringList avisos;
  LeOpcoesPhp(LinhasOpcoesPhp(o), lido, avisos);
  EXPECT_EQ(lido.Cabecalho, "Notas do mês");
  EXPECT_TRUE(lido.Paginacao && lido.LigaEdicao && !lido.LigaDetalhes);
  EXPECT_EQ(lido.ChavesEdicao, o.ChavesEdicao);
  // The key field is not restored by reading, so ChaveEdicao comes back as -1 even though it was
  // 1.
  EXPECT_EQ(lido.ChaveEdicao, -1);  // no key field chosen after reading
  EXPECT_EQ(lido.ParamsDetalhes.size(), 6);
  EXPECT_EQ(avisos, QStringList({"linha grid detalhes passou do limite"}));
  // A file that is not an options file changes nothing.
  OpcoesPhp intacto = lido;
  // Two lines that are not an options file make LeOpcoesPhp throw and leave the target unchanged.
  EXPECT_FALSE(erroDe([&] { LeOpcoesPhp({"a", "b"}, intacto, avisos); }).isEmpty());
  EXPECT_EQ(intacto.Cabecalho, "Notas do mês");
}

}  // namespace
