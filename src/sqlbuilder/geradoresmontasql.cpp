/*
 * Builds the SQL builder's texts as string lists without touching the database. It makes a UNION
 * ALL over several tables sharing one column list, looks up fixed catalogue queries by caption,
 * and builds the field search query with escaped LIKE patterns. It also writes C++ and
 * query-component source text for the developer. TParamsPrepTextoCpp keeps the names and two
 * borrowed list pointers; PreparaTexto checks them and then calls TextoFuncaoConsulta, which
 * clears the destination, before TextoFuncaoObtemDados, which appends. The generated methods share
 * the kPegaConsulta prologue, and every SQL line placed inside a C++ string literal passes through
 * LiteralCpp.
 */
#include "sqlbuilder/geradoresmontasql.h"

#include <QMap>

#include "core/dialogos.h"
#include "fb/error.h"
#include "sqlbuilder/classesql.h"

// ---- union

QStringList TextoUneCampos(const QStringList& tabelas, const std::function<QStringList(const QString&)>& campos) {
  QStringList r;
  // With no tables the result is an empty list, not even the SELECT line, and campos is never
  // called.
  if (tabelas.isEmpty()) return r;
  QStringList comuns;
  QList<QStringList> porTabela;
  // campos is called once per table and its answer kept in porTabela, so the NULL check below
  // reuses it without asking again. comuns keeps first-appearance order and ignores letter case,
  // keeping the first spelling: A(cod, nome) and B(COD, valor) give cod, nome, valor.
  for (const QString& t : tabelas) {
    porTabela << campos(t);
    for (const QString& c : porTabela.last())
      if (!comuns.contains(c, Qt::CaseInsensitive)) comuns << c;
  }
  r << QStringLiteral("SELECT");
  // Each column goes on its own line, with a comma after every one but the last.
  for (int i = 0; i < comuns.size(); ++i) r << comuns[i] + (i + 1 < comuns.size() ? QStringLiteral(",") : QString());
  r << QString() << QStringLiteral("FROM ") << QStringLiteral("(") << QString()
    << QStringLiteral("/*------------ INICIO DA UNIÃO ----------------- */") << QString();
  for (int t = 0; t < tabelas.size(); ++t) {
    r << QStringLiteral("SELECT");
    for (int i = 0; i < comuns.size(); ++i) {
      // The presence test ignores letter case, and the common spelling is what gets written.
      // Tracing table B above gives "    cod,", "    NULL nome," and "    valor".
      const bool tem = porTabela[t].contains(comuns[i], Qt::CaseInsensitive);
      r << (tem ? QStringLiteral("    ") : QStringLiteral("    NULL ")) + comuns[i] +
               (i + 1 < comuns.size() ? QStringLiteral(",") : QString());
    }
    r << QStringLiteral("FROM ") + NomeSql(tabelas[t]);
    // UNION ALL goes only between tables, never after the last one, so a single table yields one
    // plain SELECT inside the parentheses.
    if (t + 1 < tabelas.size()) r << QString() << QStringLiteral("UNION ALL") << QString();
  }
  // The parenthesis closes the derived table that the outer SELECT's column list reads from.
  r << QString() << QStringLiteral(")") << QStringLiteral("/*------------ FIM DA UNIÃO ----------------- */");
  return r;
}

// ---- ready-made catalogue queries

namespace {
// Built once, on the first call, as a function-local static and returned by reference. Its order
// is the order of the captions, and each entry holds the statement's lines.
const QList<QPair<QString, QStringList>>& systemRegs() {
  static const QList<QPair<QString, QStringList>> t = {
      {QStringLiteral("VIEWS"), {QStringLiteral("SELECT DISTINCT RDB$VIEW_NAME"), QStringLiteral("FROM RDB$VIEW_RELATIONS;")}},
      {QStringLiteral("PROCEDURES"),
       {QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM RDB$PROCEDURES"), QStringLiteral("WHERE RDB$SYSTEM_FLAG = 0")}},
      {QStringLiteral("GENERATORS"), {QStringLiteral("SELECT * FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0")}},
      {QStringLiteral("TRIGGERS"),
       {QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM RDB$TRIGGERS"), QStringLiteral("WHERE RDB$SYSTEM_FLAG = 0")}},
      {QStringLiteral("CAMPOS NULOS"),
       {QStringLiteral("SELECT"), QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$RELATION_NAME,"),
        QStringLiteral("RDB$CHECK_CONSTRAINTS.RDB$TRIGGER_NAME,"), QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_TYPE,"),
        QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_NAME,"),
        QStringLiteral("RDB$CHECK_CONSTRAINTS.RDB$CONSTRAINT_NAME CHECK_NAME"), QStringLiteral("FROM RDB$RELATION_CONSTRAINTS"),
        QStringLiteral("LEFT OUTER JOIN RDB$CHECK_CONSTRAINTS"),
        QStringLiteral("ON (RDB$CHECK_CONSTRAINTS.RDB$CONSTRAINT_NAME = RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_NAME)"),
        QStringLiteral("WHERE RDB$CONSTRAINT_TYPE= 'NOT NULL'"),
        QStringLiteral("ORDER BY RDB$RELATION_CONSTRAINTS.RDB$RELATION_NAME")}},
      {QStringLiteral("CHAVES PRIMÁRIAS"),
       {QStringLiteral("SELECT"), QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$RELATION_NAME,"),
        QStringLiteral("RDB$INDEX_SEGMENTS.RDB$FIELD_NAME,"), QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_TYPE,"),
        QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$INDEX_NAME,"), QStringLiteral("RDB$RELATION_CONSTRAINTS.RDB$CONSTRAINT_NAME,"),
        QStringLiteral("RDB$INDEX_SEGMENTS.RDB$INDEX_NAME"), QStringLiteral("FROM RDB$RELATION_CONSTRAINTS"),
        QStringLiteral("LEFT OUTER JOIN RDB$INDEX_SEGMENTS"),
        QStringLiteral("ON (RDB$INDEX_SEGMENTS.RDB$INDEX_NAME = RDB$RELATION_CONSTRAINTS.RDB$INDEX_NAME)"),
        QStringLiteral("WHERE RDB$CONSTRAINT_TYPE= 'PRIMARY KEY'"),
        QStringLiteral("ORDER BY RDB$RELATION_CONSTRAINTS.RDB$RELATION_NAME")}},
      {QStringLiteral("CHAVES ESTRANGEIRAS"),
       {QStringLiteral("SELECT"), QStringLiteral("A.RDB$RELATION_NAME tabela1,"), QStringLiteral("A.RDB$INDEX_NAME indice1,"),
        QStringLiteral("C.RDB$FIELD_NAME campo1,"), QStringLiteral("B.RDB$RELATION_NAME tabela2,"),
        QStringLiteral("A.RDB$FOREIGN_KEY indice2,"), QStringLiteral("D.RDB$FIELD_NAME campo2"),
        QStringLiteral("from RDB$INDICES A"), QStringLiteral("LEFT OUTER JOIN RDB$INDICES B"),
        QStringLiteral("ON( B.RDB$INDEX_NAME = A.RDB$FOREIGN_KEY )"), QStringLiteral("LEFT OUTER JOIN RDB$INDEX_SEGMENTS C"),
        QStringLiteral("ON( C.RDB$INDEX_NAME = A.RDB$INDEX_NAME )"), QStringLiteral("LEFT OUTER JOIN RDB$INDEX_SEGMENTS D"),
        QStringLiteral("ON( D.RDB$INDEX_NAME = A.RDB$FOREIGN_KEY )"),
        QStringLiteral("ORDER BY A.RDB$RELATION_NAME,A.RDB$INDEX_NAME")}},
      {QStringLiteral("[ÍNDICES"),
       {QStringLiteral("SELECT"), QStringLiteral("RDB$INDEX_NAME,"), QStringLiteral("RDB$RELATION_NAME,"),
        QStringLiteral("RDB$UNIQUE_FLAG,"), QStringLiteral("RDB$INDEX_ID,"), QStringLiteral("RDB$SYSTEM_FLAG"),
        QStringLiteral("FROM RDB$INDICES"), QStringLiteral("WHERE RDB$SYSTEM_FLAG = 0"),
        QStringLiteral("ORDER BY RDB$INDICES.RDB$INDEX_NAME")}},
      {QStringLiteral("ÍNDICES SECUNDÁRIOS"),
       {QStringLiteral("SELECT"), QStringLiteral("A.RDB$RELATION_NAME tabela1,"), QStringLiteral("A.RDB$INDEX_NAME indice1,"),
        QStringLiteral("C.RDB$FIELD_NAME campo1,"), QStringLiteral("B.RDB$INDEX_NAME RESTRICAO"),
        QStringLiteral("from RDB$INDICES A"), QStringLiteral("LEFT OUTER JOIN RDB$RELATION_CONSTRAINTS B"),
        QStringLiteral("ON( B.RDB$INDEX_NAME = A.RDB$INDEX_NAME )"), QStringLiteral("LEFT OUTER JOIN RDB$INDEX_SEGMENTS C"),
        QStringLiteral("ON( C.RDB$INDEX_NAME = A.RDB$INDEX_NAME )"),
        QStringLiteral("ORDER BY A.RDB$RELATION_NAME,A.RDB$INDEX_NAME")}},
      {QStringLiteral("ATUALIZA GENERATOR"), {QStringLiteral("SET GENERATOR aa TO nn")}},
      {QStringLiteral("LISTA DE CAMPOS"),
       {QStringLiteral("select"), QStringLiteral("RDB$RELATION_FIELDS.RDB$RELATION_NAME,"),
        QStringLiteral("RDB$RELATION_FIELDS.RDB$FIELD_NAME,"), QStringLiteral("RDB$TYPES.RDB$TYPE_NAME,"),
        QStringLiteral("RDB$FIELDS.RDB$FIELD_SUB_TYPE,"), QStringLiteral("RDB$FIELDS.RDB$FIELD_LENGTH,"),
        QStringLiteral("RDB$RELATION_FIELDS.RDB$FIELD_SOURCE,"), QStringLiteral("RDB$RELATION_FIELDS.RDB$FIELD_ID,"),
        QStringLiteral("RDB$RELATION_FIELDS.RDB$FIELD_POSITION,"), QStringLiteral("RDB$FIELDS.RDB$FIELD_TYPE,"),
        QStringLiteral("RDB$TYPES.RDB$TYPE,"), QStringLiteral("RDB$FIELDS.RDB$FIELD_NAME"),
        QStringLiteral("from RDB$RELATION_FIELDS"), QStringLiteral("left outer join RDB$FIELDS"),
        QStringLiteral("on( RDB$FIELDS.RDB$FIELD_NAME = RDB$RELATION_FIELDS.RDB$FIELD_SOURCE )"),
        QStringLiteral("left outer join RDB$TYPES"),
        QStringLiteral("on( RDB$TYPES.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' AND RDB$TYPES.RDB$TYPE = RDB$FIELDS.RDB$FIELD_TYPE )"),
        QStringLiteral("where RDB$RELATION_FIELDS.RDB$SYSTEM_FLAG = 0"),
        QStringLiteral("order by RDB$RELATION_FIELDS.RDB$RELATION_NAME, RDB$RELATION_FIELDS.RDB$FIELD_POSITION;")}}};
  return t;
}
}  // namespace

// Captions come back in table order, so index k here matches entry k of the table.
QStringList CaptionsSystemRegs() {
  QStringList r;
  for (const auto& p : systemRegs()) r << p.first;
  return r;
}

QStringList TextoSystemRegs(const QString& caption) {
  // Captions are matched exactly, with letter case counted. An unknown caption gives an empty
  // list.
  for (const auto& p : systemRegs())
    if (p.first == caption) return p.second;
  return {};
}

// ---- field search

QString TextoLiteralLike(const QString& texto) {
  QString t;
  // Each backslash, % and _ gets a backslash before it, and each apostrophe is doubled after it.
  // For example, A_B'C becomes A\_B''C, which is ready to sit between apostrophes with ESCAPE '\'.
  for (QChar c : texto) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) t += QLatin1Char('\\');
    t += c;
    if (c == QLatin1Char('\'')) t += c;
  }
  return t;
}

QStringList ComandoLocalizaCampo(const QString& campo, const QString& tabela, bool incluiSistema) {
  QStringList l{QStringLiteral("SELECT")};
  // Each column sits on its own line, so all but the last carry their own trailing comma.
  const char* colunas[] = {"A.RDB$RELATION_NAME,", "A.RDB$FIELD_NAME,", "C.RDB$TYPE_NAME,", "B.RDB$FIELD_LENGTH,",
                           "B.RDB$FIELD_PRECISION,", "B.RDB$FIELD_SCALE,", "A.RDB$FIELD_SOURCE,", "C.RDB$TYPE,",
                           "A.RDB$FIELD_POSITION,", "A.RDB$UPDATE_FLAG,", "A.RDB$FIELD_ID,", "A.RDB$SYSTEM_FLAG,",
                           "A.RDB$NULL_FLAG,", "B.RDB$FIELD_TYPE,", "B.RDB$FIELD_SUB_TYPE,", "B.RDB$CHARACTER_LENGTH,",
                           "B.RDB$CHARACTER_SET_ID,", "C.RDB$SYSTEM_FLAG,", "D.RDB$FIELD_NAME,", "D.RDB$TYPE,",
                           "D.RDB$TYPE_NAME,", "D.RDB$SYSTEM_FLAG"};
  for (const char* c : colunas) l << QString::fromLatin1(c);
  l << QStringLiteral("FROM RDB$RELATION_FIELDS A") << QStringLiteral("LEFT OUTER JOIN RDB$FIELDS B")
    << QStringLiteral("ON( B.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE )") << QStringLiteral("LEFT OUTER JOIN RDB$TYPES C")
    << QStringLiteral("ON( C.RDB$TYPE = B.RDB$FIELD_TYPE AND C.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' )")
    << QStringLiteral("LEFT OUTER JOIN RDB$TYPES D")
    << QStringLiteral("ON( D.RDB$TYPE = B.RDB$FIELD_SUB_TYPE AND D.RDB$FIELD_NAME = 'RDB$FIELD_SUB_TYPE' )");
  // Conditions are gathered first so that the first one gets WHERE and the rest AND. With no
  // field, no table and incluiSistema set, no WHERE is written at all.
  QStringList cond;
  // The text is upper-cased before escaping and compared against UPPER of the column, which gives
  // a substring match that ignores letter case. The field cod_x becomes LIKE '%COD\_X%' ESCAPE
  // '\'.
  if (!campo.isEmpty())
    cond << QStringLiteral("UPPER( A.RDB$FIELD_NAME ) LIKE '%") + TextoLiteralLike(campo.toUpper()) +
                QStringLiteral("%' ESCAPE '\\' ");
  if (!tabela.isEmpty())
    cond << QStringLiteral("UPPER( A.RDB$RELATION_NAME ) LIKE '%") + TextoLiteralLike(tabela.toUpper()) +
                QStringLiteral("%' ESCAPE '\\' ");
  // COALESCE counts a column whose system flag is null as a user column, so it stays in the
  // result.
  if (!incluiSistema) cond << QStringLiteral("COALESCE( A.RDB$SYSTEM_FLAG, 0 ) = 0");
  for (int i = 0; i < cond.size(); ++i) l << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral(" AND ")) + cond[i];
  return l;
}

// ---- C++ texts

QString LiteralCpp(const QString& texto) {
  QString t = texto;
  // Backslashes are doubled before quotes are escaped; in the other order, the backslash added
  // before a quote would be doubled again. For example, a"b\c becomes a\"b\\c.
  t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return t;
}

// Clears the names and empties the lists the pointers reach, but leaves the pointers themselves
// alone. The constructor calls this while both pointers are still null, which is why each is
// tested first.
void TParamsPrepTextoCpp::LimpaDados() {
  NomeFrMens.clear();
  NomeModArquivos.clear();
  NomeFuncao.clear();
  NomeCad.clear();
  NomeTabela.clear();
  if (TextoOrigem) TextoOrigem->clear();
  if (TextoDestino) TextoDestino->clear();
}

namespace {
// The shared opening of the generated methods borrows a pooled query and opens a try block. Every
// user of it must append the closing "    }" and a catch clause, as the three generators below do.
const QStringList kPegaConsulta = {
    QStringLiteral("    TDataSource *sss = PegaQueryGenericoVazio();"), QStringLiteral("    if( !sss )"), QStringLiteral("    {"),
    QStringLiteral("        throw Exception( \"NENHUM COMPONENTE DE CONSULTA GENERICO DESOCUPADO(2)\" );"),
    QStringLiteral("    }"), QStringLiteral("    TIBQuery *qqq = (TIBQuery*)sss->DataSet;"), QStringLiteral("    try"),
    QStringLiteral("    {"), QStringLiteral("        qqq->Close();"), QStringLiteral("        qqq->SQL->Clear();")};
}  // namespace

bool TParamsPrepTextoCpp::PreparaTexto() {
  const struct {
    bool vazio;
    const char* mensagem;
  } checagens[] = {{!TextoOrigem || TextoOrigem->join(QString()).isEmpty(), "Texto origem vazio"},
                   {NomeModArquivos.isEmpty(), "Variável [NomeModArquivos] vazio"},
                   {NomeFuncao.isEmpty(), "Variável [NomeFuncao] vazio"},
                   {NomeFrMens.isEmpty(), "Variável [NomeFrMens] vazio"},
                   {NomeCad.isEmpty(), "Variável [NomeCad] vazio"},
                   {NomeTabela.isEmpty(), "Variável nome da tabela vazio"}};
  for (const auto& c : checagens)
    if (c.vazio) {
      dialogos().mostraMensagem(QString::fromUtf8(c.mensagem));
      return false;
    }
  // A null destination fails without any message.
  if (!TextoDestino) return false;
  QStringList declaracoes;
  // The order matters: TextoFuncaoConsulta clears the destination and writes the query method,
  // then TextoFuncaoObtemDados appends the lookup method. Their returned declarations end up last,
  // under the header line.
  declaracoes << TextoFuncaoConsulta();
  declaracoes << TextoFuncaoObtemDados();
  *TextoDestino << QString() << QStringLiteral("CABEÇALHO FUNÇÕES PARA T%1.H").arg(NomeModArquivos) << declaracoes;
  return true;
}

QString TParamsPrepTextoCpp::TextoFuncaoConsulta() {
  QStringList& d = *TextoDestino;
  // Clearing here drops whatever the destination held before, which makes this the first of the
  // two writers.
  d.clear();
  d << QStringLiteral("//---------------------------------------------------------------------------")
    << QStringLiteral("TDataSource* __fastcall T%1::%2( AnsiString ordem )").arg(NomeModArquivos, NomeFuncao)
    << QStringLiteral("{") << QStringLiteral("    AnsiString mens;") << kPegaConsulta;
  // Each source line becomes one SQL->Add call with its text escaped for a C++ string literal.
  for (const QString& l : *TextoOrigem) {
    const QString add = QStringLiteral("qqq->SQL->Add( \"%1\" );").arg(LiteralCpp(l));
    // Any line holding ORDER BY, in any letter case, is used only when the caller passes no order;
    // otherwise the caller's order replaces it. The source line "order by nome" gives Add("order
    // by nome") in the empty branch. Several such lines would each get their own branch.
    if (!l.toUpper().contains(QStringLiteral("ORDER BY"))) {
      d << QStringLiteral("        ") + add;
    } else {
      // A caller's order is checked (column names, each with an optional DESC) before it is used.
      d << QStringLiteral("        if( ordem.IsEmpty() )") << QStringLiteral("            ") + add
        << QStringLiteral("        else") << QStringLiteral("        {")
        << QStringLiteral("            ValidaOrdem( ordem );")
        << QStringLiteral("            qqq->SQL->Add( \"ORDER BY \"+ordem );") << QStringLiteral("        }");
    }
  }
  // The names inside the error text's string literal are escaped, but NomeFrMens is written bare
  // because it stands as an identifier in the generated code.
  d << QStringLiteral("        qqq->Open();") << QStringLiteral("    }") << QStringLiteral("    catch( Exception &e )")
    << QStringLiteral("    {")
    << QStringLiteral("        mens = \"erro rotina %1::%2:\"+ e.Message;").arg(LiteralCpp(NomeModArquivos), LiteralCpp(NomeFuncao))
    << QStringLiteral("        %1->Execute( mens, qqq->SQL );").arg(NomeFrMens) << QStringLiteral("        throw Exception( mens );")
    << QStringLiteral("    }") << QStringLiteral("    return sss;") << QStringLiteral("}");
  // Returns the header declaration that PreparaTexto collects.
  return QStringLiteral("    TDataSource* __fastcall %1( AnsiString ordem );").arg(NomeFuncao);
}

QString TParamsPrepTextoCpp::TextoFuncaoObtemDados() {
  QStringList& d = *TextoDestino;
  // Appends after the query method without clearing. The table name goes through NomeSql and then
  // LiteralCpp, since it sits inside a string literal, while the key is bound as the :cod
  // parameter. When no row matches, the generated method returns rt as constructed.
  d << QStringLiteral("//---------------------------------------------------------------------------")
    << QStringLiteral("// função obtem dados da tabela cadastro")
    << QStringLiteral("%1 __fastcall T%2::ObtemDados%1( AnsiString cod )").arg(NomeCad, NomeModArquivos) << QStringLiteral("{")
    << QStringLiteral("    %1 rt;").arg(NomeCad) << QStringLiteral("    AnsiString mens;") << kPegaConsulta
    << QStringLiteral("        qqq->SQL->Add( \"SELECT \" );") << QStringLiteral("        qqq->SQL->Add( \"*\" );")
    << QStringLiteral("        qqq->SQL->Add( \"FROM %1\" );").arg(LiteralCpp(NomeSql(NomeTabela)))
    << QStringLiteral("        qqq->SQL->Add( \"WHERE CODIGO = :cod\" );")
    << QStringLiteral("        qqq->ParamByName( \"cod\" )->AsString = cod;") << QStringLiteral("        qqq->Open();")
    << QStringLiteral("        qqq->First();") << QStringLiteral("        if( !qqq->Eof )")
    << QStringLiteral("            rt.CarregaDados( qqq );") << QStringLiteral("        qqq->Close();")
    << QStringLiteral("        FechaQueryGenerico( qqq );") << QStringLiteral("    }") << QStringLiteral("    catch( Exception &e )")
    << QStringLiteral("    {")
    << QStringLiteral("        mens = \"erro rotina %1::ObtemDados%2:\"+ e.Message;").arg(LiteralCpp(NomeModArquivos), LiteralCpp(NomeCad))
    << QStringLiteral("        %1->Execute( mens, qqq->SQL );").arg(NomeFrMens) << QStringLiteral("        throw Exception( mens );")
    << QStringLiteral("    }") << QStringLiteral("    return rt;") << QStringLiteral("}");
  // Returns the header declaration, named after NomeCad.
  return QStringLiteral("    %1 __fastcall ObtemDados%1( AnsiString cod );").arg(NomeCad);
}

QStringList TextoComponenteConsulta(TInfConsulta& consulta, bool apelidos) {
  QStringList sql;
  // The SQL lines come from the consulta's own builder; each is then written as one Add line.
  consulta.MontaTextoSql(sql, false, apelidos);
  QStringList r{QStringLiteral("    qr.Close;"), QStringLiteral("    qr.SQL.Clear();")};
  for (const QString& l : sql) r << QStringLiteral("    qr.SQL.Add( \"%1\" );").arg(LiteralCpp(l));
  QString ordem = consulta.TextoOrderByApelidos();
  // The order text is placed between apostrophes, so each apostrophe in it is doubled; a'b becomes
  // a''b.
  ordem.replace(QLatin1Char('\''), QStringLiteral("''"));
  r << QStringLiteral("    if( ordem.IsEmpty() ) then") << QStringLiteral("        qr.SQL.Add( '%1' );").arg(ordem)
    << QStringLiteral("    else") << QStringLiteral("        qr.SQL.Add( 'ORDER BY '+ordem );") << QStringLiteral("    qr.Open;");
  return r;
}

QStringList TextoConsultaGenerica(const QStringList& campos) {
  // Writes only a body, starting with the prologue and ending at "return sss;". The signature and
  // closing brace are left to whoever pastes it, and each field name becomes one Add line followed
  // by a comma.
  QStringList r{QStringLiteral("    AnsiString mens;")};
  r << kPegaConsulta;
  for (const QString& c : campos) r << QStringLiteral("        qqq->SQL->Add( \"%1,\" );").arg(LiteralCpp(c));
  r << QStringLiteral("        qqq->Open();") << QStringLiteral("    }") << QStringLiteral("    catch( Exception &e )")
    << QStringLiteral("    {") << QStringLiteral("        mens = \"erro rotina TdmdbMovra::ConsultaGenerica: \\n\"+e.Message;")
    << QStringLiteral("//        FrMensSped->Execute( mens, qqq->SQL );") << QStringLiteral("        throw Exception( mens );")
    << QStringLiteral("    }") << QStringLiteral("    return sss;");
  return r;
}
