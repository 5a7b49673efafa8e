/*
 * Builds source texts for another program as lists of lines. Nothing here is compiled or run. `L`
 * indents a line and `com` fills the `<P>` (prefix) and `<R>` (register) placeholders. `blocoA`
 * with `blocoB`, and `blocoC` with `blocoD`, are the shared heads and tails of a table creator and
 * an importer, and each head must be followed by its own columns and then its tail.
 * `ElaboraTextos` walks register codes and appends to thirteen lists side by side; its database
 * overload only gathers the codes first. `ElaboraTextosCsv` builds the same kind of functions
 * field by field from a CSV file, and `SalvaTextosCriados` writes any set of texts to numbered
 * files.
 */
#include "ecf/textosecf.h"

#include <QFile>

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/leitorlinhas.h"
#include "core/pastas.h"
#include "core/rotinasgerais.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

// A line of generated text: its indentation in blanks, then the text.
QString L(int brancos, const QString& texto) { return QString(brancos, QLatin1Char(' ')) + texto; }
// The text is decoded as UTF-8, so accented messages written into the generated code, such as "não
// encontrado", keep their characters.
QString L(int brancos, const char* texto) { return L(brancos, QString::fromUtf8(texto)); }

// The separator is "//" followed by 75 dashes. It opens each generated function.
const QString kSeparador = QStringLiteral("//") + QString(75, QLatin1Char('-'));

// Fills <P> and <R> of a text.
QString com(const char* texto, const QString& p, const QString& r = QString()) {
  // Every occurrence of each placeholder is replaced. With no `r`, `<R>` becomes empty. Example:
  // `com("CriaTabela<P>_<R>", "ECF_REG", "0000")` gives "CriaTabelaECF_REG_0000".
  return QString::fromUtf8(texto).replace(QLatin1String("<P>"), p).replace(QLatin1String("<R>"), r);
}

// Head of a table-creation function: its columns CODIGO and CODIMPORTA.
void blocoA(QStringList& m, const QString& p, const QString& r) {
  // Leaves the CREATE TABLE column list open after CODIMPORTA. The caller adds its own columns,
  // each ending in a comma, and must then call `blocoB`, which closes the list, the try block and
  // the function.
  m << kSeparador << com("void TIbTabMovra::CriaTabela<P>_<R>( int ix )", p, r) << L(0, "{")
    << L(4, "AnsiString nometab = TabEsperadas->Strings[ix];") << L(4, "TIBSQL *sq = new TIBSQL( Application );")
    << L(4, "try") << L(4, "{") << L(8, "sq->Database = db;") << L(8, "sq->Transaction = tr;")
    << L(8, "sq->SQL->Clear();") << QString() << L(8, "sq->SQL->Add( \"CREATE TABLE \"+nometab );")
    << L(8, "sq->SQL->Add( \"(\" );") << L(8, "sq->SQL->Add( \"CODIGO           INTEGER NOT NULL,\" );")
    << L(8, "sq->SQL->Add( \"CODIMPORTA       INTEGER NOT NULL,\" );");
}

// Tail of a table-creation function: CONTROLE, the key, the generator and its procedure.
void blocoB(QStringList& m) {
  // CONTROLE is written last and without a comma, which is why every earlier column line ends with
  // one. The table is created, then its primary key is added, then `CriaGenerator_Procedure2`
  // runs, all before the commit.
  m << L(8, "sq->SQL->Add( \"CONTROLE INTEGER\" );") << L(8, "sq->SQL->Add( \");\" );") << L(8, "sq->ExecQuery();")
    << QString() << L(8, "sq->SQL->Clear();")
    << L(8, "sq->SQL->Add( \"ALTER TABLE \"+nometab+\" ADD PRIMARY KEY ( CODIGO )\" );") << L(8, "sq->ExecQuery();")
    << QString() << L(8, "CriaGenerator_Procedure2( sq, nometab );") << L(8, "tr->Commit();")
    << L(8, "tr->StartTransaction();") << QString() << L(4, "}") << L(4, "__finally") << L(4, "{")
    << L(8, "delete sq;") << L(4, "}") << L(0, "}");
}

// Head of an importer: the key and the import code.
void blocoC(QStringList& m, const QString& p, const QString& r) {
  // In the generated importer, `cmd` gathers the column names while `st1` gathers the values in
  // the same order. `ss` starts at 1, so the first value read is `st2->Strings[1]`, the same
  // position the import driver compares with the register code.
  m << kSeparador << com("void __fastcall TFrSpedEcf::Importa<P>_<R>( void )", p, r) << L(0, "{")
    << L(4, com("AnsiString nometab = NomeTabECF::reg<R>;", p, r)) << L(4, "int ss = 1;") << L(4, "AnsiString codreg;")
    << L(4, "cmd->Clear();") << L(4, "st1->Clear();") << L(4, "codreg = dmdbMovra->PegaGenProcedure( nometab );")
    << L(4, "cmd->Add( \"INSERT INTO \"+nometab+\" ( \" );")
    << L(4, "cmd->Add( \"CODIGO,\" );              st1->Add( codreg+\",\" );")
    << L(4, "cmd->Add( \"CODIMPORTA,\" );          st1->Add( TrataNumeroFirebird( CodImporta ) +\",\" );");
}

// Tail of an importer: the values after the columns, and the command sent.
void blocoD(QStringList& m) {
  // The values waiting in `st1` are appended after ") VALUES (". The generated command therefore
  // reads columns, VALUES, values, ")" even though columns and values were produced together.
  m << L(4, "cmd->Add( \") VALUES (\" );           st1->Add( \")\" );")
    << L(4, "for( int x = 0 ; x < st1->Count ; x++ )") << L(8, "cmd->Add( st1->Strings[x] );")
    << L(4, "dmdbMovra->EnviaComandoDb( cmd );") << L(0, "}");
}

}  // namespace

QList<QStringList*> TextosElaborados::EmOrdemDeGravacao() {
  return {&Memo1cpp, &Memo2cpp, &Memo3cpp, &Memo4cpp, &Memo5cpp, &Memo6cpp, &Memo7cpp,
          &Memo8cpp, &Memo1h,   &Memo2h,   &Memo3h,   &Memo4h,   &Memo5h};
}

// Memo4cpp and Memo5cpp get a head before the loop and a tail after it. Every other list gets one
// whole piece per register. With no registers, Memo4cpp still holds the complete driver without
// tests, and Memo5cpp holds only its head and "}".
TextosElaborados ElaboraTextos(const QStringList& registros, const QString& p) {
  TextosElaborados t;
  t.Memo5cpp << kSeparador << L(0, "void __fastcall TFrSpedEcf::AbreRegistrosECF( AnsiString codimporta )") << L(0, "{");
  t.Memo4cpp << L(0, "// importar arquivos sped definido") << kSeparador
             << L(0, "void __fastcall TFrSpedECD::ImportaRegistrosECF( void )") << L(0, "{")
             << L(0, "// importar arquivo ECD definido") << L(4, "FILE *arq;") << L(4, "AnsiString linha;")
             << L(4, "cc_linha = 0;") << L(4, "if( Edit32->Text.IsEmpty() )")
             << L(8, "ShowMessage( \"arquivo origem não definido\" );")
             << L(4, "else if( !ExisteArquivo( Edit32->Text ) )")
             << L(8, "ShowMessage( \"arquivo \"+Edit32->Text+\" não encontrado\" );") << L(4, "else") << L(4, "{")
             << L(8, "GravaNomeArqImportaECD( Edit32->Text );") << L(8, "arq = fopen( Edit32->Text.c_str(), \"r\" );")
             << L(8, "if( arq )") << L(8, "{") << L(12, "CodImporta = CriaRegistroImportaECD( Edit32->Text );")
             << L(12, "while( fgets( buf, 9999, arq ) )") << L(12, "{") << L(16, "cc_linha++;")
             << L(16, "Label69->Caption = cc_linha;") << L(16, "Label69->Update();")
             << L(16, "linha = RetiraAspasSimplesString( buf );") << L(16, "Split( st2, linha, '|' );")
             << L(16, "if( st2->Count > 0 )") << L(16, "{");
  // Only the first register's test starts with "if"; the rest start with "else if", forming one
  // chain. Example: for 0000 and 0010 the chain is "if ... Importa<P>_0000();" followed by "else
  // if ... Importa<P>_0010();".
  bool primeiro = true;
  for (const QString& r : registros) {
    t.Memo4cpp << L(20, com(primeiro ? "if( st2->Strings[1] == \"<R>\" ) Importa<P>_<R>();"
                                     : "else if( st2->Strings[1] == \"<R>\" ) Importa<P>_<R>();",
                            p, r));
    primeiro = false;
    t.Memo1h << L(4, com("void CriaTabela<P>_<R>( int ix );", p, r));
    blocoA(t.Memo1cpp, p, r);
    // REG is the only column besides the fixed ones. Its trailing comma is needed because `blocoB`
    // appends CONTROLE after it.
    t.Memo1cpp << L(8, "sq->SQL->Add( \"REG              VARCHAR(4) NOT NULL,\" );");
    blocoB(t.Memo1cpp);
    // In the generated code, `ix` is advanced before each test. It therefore has to start one
    // position before the first `TabEsperadas` entry, whose order Memo8cpp produces register by
    // register.
    t.Memo6cpp << L(4, "ix++;") << L(4, "if( TabEncontradas->IndexOf( TabEsperadas->Strings[ix] ) < 0 )")
               << L(8, com("CriaTabela<P>_<R>( ix );", p, r));
    // Unlike Memo6cpp, this variant creates every table without checking, using the value of `ix`
    // before it is incremented.
    t.Memo7cpp << L(8, com("CriaTabela<P>_<R>( ix++ );", p, r));
    t.Memo8cpp << L(4, com("TabEsperadas->Add( \"<P>_<R>\" );", p, r));
    t.Memo2h << L(4, com("void __fastcall Importa<P>_<R>( void );", p, r));
    blocoC(t.Memo2cpp, p, r);
    // REG is the last column of this importer, so it has no comma. CONTROLE is not inserted here.
    t.Memo2cpp << L(4, "cmd->Add( \"REG\" );          st1->Add( TrataStringFirebird( st2->Strings[ss++] ) );")
               << QString();
    blocoD(t.Memo2cpp);
    // The declaration and the definition built below must keep the same parameter list.
    t.Memo3h << L(4, com("void __fastcall AbreRegistros<P>_<R>( AnsiString codimporta, AnsiString ordem );", p, r));
    t.Memo3cpp << kSeparador
               << com("void __fastcall TFrSpedECD::AbreRegistros<P>_<R>( AnsiString codimporta, AnsiString ordem )", p, r)
               << L(0, "{") << L(4, "TDBGrid *grid = DBGrid7;") << L(4, "dmdbMovra->FechaQueryGenerico( grid );")
               << L(4, com("grid->DataSource = dmdbMovra->TabRegistros_<R>( codimporta, ordem );", p, r))
               << L(4, "LimitaTamanhoColunaDBGrid( grid, 300 );") << L(4, "PageControl1->ActivePage = TabSheet6;")
               << L(4, "PageControlTab6->ActivePage = TabSheet6_1;") << L(0, "}");
    // Every register here gets "else if", including the first one.
    t.Memo5cpp << L(20, com("else if( st2->Strings[1] == \"<R>\" ) Importa<P>_<R>();", p, r));
  }
  t.Memo4cpp << L(16, "}") << L(12, "}") << L(12, "ShowMessage( \"ok. Arquivo lido.\" );") << L(8, "}") << QString()
             << L(4, "}") << QString() << L(0, "}");
  t.Memo5cpp << L(0, "}");
  return t;
}

// Each row of the join is one register of one block of one version. With no DISTINCT, a TEXTO_REG
// found in several versions is listed once for each, and its texts repeat.
TextosElaborados ElaboraTextos(TdmdbMovra& dm, const QString& prefixo) {
  // The catalogue's registers, version by version and block by block, each level in key order.
  DataSource* s = dm.AbreConsultaPadrao(
      QStringLiteral("erro rotina FrSpedEcf::ElaboraTextos: "),
      {QStringLiteral("SELECT T.TEXTO_REG"), QStringLiteral("FROM ") + NomeTabECF::versao + QStringLiteral(" V"),
       QStringLiteral("JOIN ") + NomeTabECF::layBlocos + QStringLiteral(" B ON ( B.CODVERSAO = V.CODIGO )"),
       QStringLiteral("JOIN ") + NomeTabECF::layTabs + QStringLiteral(" T ON ( T.CODBLOCO = B.CODIGO )"),
       QStringLiteral("ORDER BY V.CODIGO, B.CODIGO, T.CODIGO")});
  // Rows are read after `fetchAll`, by row index, taking column 0 (TEXTO_REG) of each.
  QStringList registros;
  fb::Query* q = s->dataSet();
  q->fetchAll();
  for (int i = 0; i < q->rowCount(); ++i) registros << q->value(i, 0).toString();
  // The query is closed before the texts are built, so the build works only on the copied list.
  dm.FechaQueryGenerico(s);
  return ElaboraTextos(registros, prefixo);
}

// Text i is saved as "TextoCriado" plus i+1 padded to two digits; for example, i=0 gives
// TextoCriado01.txt.
void SalvaTextosCriados(const QString& pasta, const QList<QStringList>& textos) {
  for (qsizetype i = 0; i < textos.size(); ++i) {
    const QString caminho =
        pasta + QStringLiteral("/TextoCriado") + NumeroComZerosEsquerda(i + 1, 2) + QStringLiteral(".txt");
    // The whole file is encoded before it is opened. A character that cannot be encoded therefore
    // throws before anything is written, and the old file with that name stays untouched.
    QByteArray bytes;
    for (const QString& linha : textos[i]) {
      if (!fb::appendWin1252(bytes, linha))
        throw fb::Error(QStringLiteral("o texto de %1 tem caracteres que o Windows-1252 não representa; nada foi "
                                       "gravado nesse arquivo")
                            .arg(caminho));
      bytes += "\r\n";
    }
    QFile f(caminho);
    // Truncate replaces any earlier content. A short write or a failed flush counts as a failure
    // just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
      throw fb::Error(QStringLiteral("arquivo %1 não pode ser gravado: %2").arg(caminho, f.errorString()));
  }
}

// The file name is fixed, inside the import-layouts folder.
QString ArquivoCamposEcfCsv() {
  return DiretorioImportaRegs() + QStringLiteral("/CAMPOS ECF PARA IMPORTAR DADOS NOVO.csv");
}

// `aberto` records whether a register's head has been written to both Memo2 and Memo4. `fecha`
// writes both tails, adding CONTROLE with NULL to the importer before `blocoD`. Example:
// "0000;REG;C;4;;O" opens register 0000 and adds REG, and a following "0;NOME;C;..." adds NOME to
// the same register.
void ElaboraTextosCsv(const QString& caminho, const QString& p, TextosCsv& t) {
  t = TextosCsv{};
  if (!QFile::exists(caminho))
    throw fb::Error(QStringLiteral("arquivo \n") + caminho + QStringLiteral("\nnão encontrado"));
  LeitorLinhas leitor;
  if (!leitor.abre(caminho))
    throw fb::Error(QStringLiteral("arquivo \n") + caminho + QStringLiteral("\n não pode ser aberto"));
  bool aberto = false;  // a register's texts are open
  const auto fecha = [&] {
    blocoB(t.Memo2);
    t.Memo4 << L(4, "cmd->Add( \"CONTROLE\" );          st1->Add( NULL );");
    blocoD(t.Memo4);
  };
  QByteArray bytes;
  // `n` also counts the blank lines skipped below, so error messages give the file's own line
  // numbers.
  qint64 n = 0;
  while (leitor.proxima(bytes)) {
    ++n;
    const QString linha = fb::decodeLine(bytes);
    if (Apara(linha).isEmpty()) continue;
    // The split ignores quotes. Columns after the sixth are ignored.
    const QStringList c = linha.split(QLatin1Char(';'));
    const auto recusa = [&](const QString& motivo) {
      return fb::Error(QStringLiteral("linha %1 do arquivo %2: %3\n%4").arg(n).arg(caminho, motivo, linha));
    };
    if (c.size() < 6) throw recusa(QStringLiteral("a linha tem %1 colunas; são 6 (registro, campo, tipo, tamanho, "
                                                  "decimais, obrigatoriedade)")
                                       .arg(c.size()));
    QString tipo;
    try {
      // The type is checked before the register test, so a register line with a bad type is
      // refused as well. Any `std::exception` is turned into an `fb::Error` carrying the line
      // number.
      tipo = TipoCampoLayoutEcf(c[2], c[3], c[4], c[5]);
    } catch (const std::exception& e) {
      throw recusa(fb::messageOf(e));
    }
    // Any first column other than "0" starts a new register and closes the previous one first. The
    // register line's own field is also added below.
    if (c[0] != QLatin1String("0")) {
      if (c[0].isEmpty()) throw recusa(QStringLiteral("o registro não tem código (a primeira coluna está vazia)"));
      if (aberto) fecha();
      aberto = true;
      const QString& r = c[0];
      t.Memo3 << L(4, com("void CriaTabela<P>_<R>( int ix );", p, r));
      blocoA(t.Memo2, p, r);
      t.Memo5 << L(4, com("void __fastcall Importa<P>_<R>( void );", p, r));
      blocoC(t.Memo4, p, r);
    } else if (!aberto) {
      throw recusa(QStringLiteral("campo antes do primeiro registro (a primeira coluna é \"0\")"));
    }
    // Each field line ends with a comma because `fecha` appends CONTROLE last.
    t.Memo2 << L(8, QStringLiteral("sq->SQL->Add( \"") + c[1] + QStringLiteral("    ") + tipo +
                        QStringLiteral(",\" );"));
    // Type "C" values go through `TrataStringFirebird`; every other type goes through
    // `TrataNumeroFirebird`.
    t.Memo4 << L(4, QStringLiteral("cmd->Add( \"") + c[1] + QStringLiteral(",\" );    ") +
                        (c[2] == QLatin1String("C")
                             ? QStringLiteral("    st1->Add( TrataStringFirebird( st2->Strings[ss++] ) +\",\" );")
                             : QStringLiteral("    st1->Add( TrataNumeroFirebird( st2->Strings[ss++] ) +\",\" );")));
  }
  // Closes the last register. If the file had no register line, every text stays empty.
  if (aberto) fecha();
}

const QStringList& EntradasRegistrosEcf() {
  // The list is built once, on first use, from the `SPED_REGISTROS_ECF` macro list.
  static const QStringList l = [] {
    QStringList r;
// The `#` turns the code into text, so the entries are strings such as "NomeTabECF::reg0000".
#define ECF_ENTRADA(codigo) r << QStringLiteral("NomeTabECF::reg" #codigo);
    SPED_REGISTROS_ECF(ECF_ENTRADA)
#undef ECF_ENTRADA
    // The list ends at Y600: the later registers of block Y and those of block 9 are not in it.
    return r.mid(0, r.indexOf(QStringLiteral("NomeTabECF::regY600")) + 1);
  }();
  return l;
}

// Example: "10" with total 159 gives 10. "10 ", or any other text, gives the total.
int QuantasEntradas(const QString& texto, int total) {
  return texto == QLatin1String("10") ? qMin(10, total) : total;
}

// The loop stops at `quantas` or at the end of the entries, whichever comes first. A `quantas` of
// zero or less produces nothing.
QStringList ElaboraTextosConsultasDmdb(const QStringList& entradas, int quantas) {
  QStringList m;
  for (int i = 0; i < quantas && i < entradas.size(); ++i) {
    const QString& e = entradas[i];
    // Drops the first four characters and then replaces the first "::" with "_". For example,
    // "NomeTabECF::reg0000" becomes "TabECF::reg0000" and then "TabECF_reg0000", the generated
    // method's name. The entry itself is written unchanged into FROM.
    QString n = e.mid(4, 999);
    if (const qsizetype dois = n.indexOf(QLatin1String("::")); dois >= 0) n.replace(dois, 2, QStringLiteral("_"));
    m << kSeparador
      << QStringLiteral("TDataSource* __fastcall TdmdbMovra::") + n +
             QStringLiteral("( AnsiString codimp, AnsiString ordem )")
      << L(0, "{") << L(4, "AnsiString mens;") << L(4, "TDataSource *sss = PegaQueryGenericoVazio();")
      << L(4, "if( !sss )") << L(4, "{")
      << L(8, "throw Exception( \"NENHUM COMPONENTE DE CONSULTA GENERICO DESOCUPADO(2)\" );") << L(4, "}")
      << L(4, "TIBQuery *qqq = (TIBQuery*)sss->DataSet;") << L(4, "try") << L(4, "{") << L(8, "qqq->Close();")
      << L(8, "qqq->SQL->Clear();") << L(8, "qqq->SQL->Add( \"SELECT \" );") << L(8, "qqq->SQL->Add( \"*\" );")
      << L(8, QStringLiteral("qqq->SQL->Add( \"FROM \"+") + e + QStringLiteral(" );"))
      << L(8, "qqq->SQL->Add( \"WHERE CODIMPORTA = \"+codimp );") << L(8, "if( ordem.IsEmpty() )")
      << L(12, "qqq->SQL->Add( \"ORDER BY CODIGO\" );") << L(8, "else")
      << L(12, "qqq->SQL->Add( \"ORDER BY \"+ordem );") << L(8, "qqq->Open();") << L(4, "}")
      << L(4, "catch( Exception &e )") << L(4, "{")
      << L(8, QStringLiteral("mens = \"erro rotina TdmdbMovra::") + e + QStringLiteral(": \"+e.Message;"))
      << L(8, "FrMensSped->Execute( mens, qqq->SQL );") << L(8, "throw Exception( mens );") << L(4, "}")
      << L(4, "return sss;") << L(0, "}");
  }
  return m;
}

QStringList ElaboraTextosAbreRegistros(const QStringList& entradas, int quantas) {
  QStringList m;
  // From "NomeTabECF::reg0000" and "AbreRegistros_" this gives "AbreRegistros_0000": the last four
  // characters are used only when "::" remains after dropping the first four. Without "::", the
  // name is the root alone.
  const auto nome = [](const QString& e, const char* raiz) {
    const QString c = e.mid(4, 999);
    return QLatin1String(raiz) + (c.contains(QLatin1String("::")) ? c.right(4) : QString());
  };
  for (int i = 0; i < quantas && i < entradas.size(); ++i) {
    m << kSeparador
      << QStringLiteral("TDataSource* __fastcall TFrSpedEcf::") + nome(entradas[i], "AbreRegistros_") +
             QStringLiteral("( AnsiString ordem )")
      << L(0, "{") << L(4, QStringLiteral("TDBGrid *grid = DBGrid_ECF_") + NumeroComZerosEsquerda(i, 2))
      << L(4, "dmdbMovra->FechaQueryGenerico( grid );")
      << L(4, QStringLiteral("grid->DataSource = dmdbMovra->") + nome(entradas[i], "TabRegistros_") +
                  QStringLiteral("( codimporta, ordem );"))
      << L(4, "LimitaTamanhoColunaDBGrid( grid, 300 );") << L(0, "}");
  }
  // Three blank lines separate the definitions from the declarations that follow, which are listed
  // in the same order.
  m << QString() << QString() << QString();
  for (int i = 0; i < quantas && i < entradas.size(); ++i)
    m << L(4, QStringLiteral("void __fastcall ") + nome(entradas[i], "AbreRegistros_") +
                  QStringLiteral("( AnsiString ordem )"));
  return m;
}
