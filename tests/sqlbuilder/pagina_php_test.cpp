// The PHP page generator: every combination of options gives a page that PHP accepts (php -l),
// whose SQL text holds no request value and whose output escapes every value it echoes.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "sqlbuilder/assistenteconsulta.h"
#include "sqlbuilder/geradoresmontasql.h"
#include "support/consultas_teste.h"
#include "support/dialogos_gravados.h"
#include "support/test_support.h"
#include "ui/textoarquivo.h"

using testing_support::erroDe;

namespace {

TInfConsulta consulta() {
  DialogosGravados d;
  TInfConsulta c;
  TInfTabela a, b;
  a.NomeTabela = "Notas";  // a name with lower-case letters: quoted inside the PHP string
  b.NomeTabela = "ITENS";
  c.AdicionaTabela(a);
  c.AdicionaTabela(b);
  c.DefineApelidos();
  AdicionaJoin(c, 1, CondicaoJoin(c, "ITENS", "COD_NOTA", "=", "Notas", "CODIGO", true, 0, 0), 0, 0);
  MontaSelectConsulta(c, {"A.CODIGO", "A.NUMERO", "B.\"Valor\""}, {"A.NUMERO"});
  TItemWhere w;
  w.Campo = "A.SERIE";
  w.Operador = "=";
  w.Valor = "'1' AND A.OBS <> '$x \"y\"'";  // typed by the user: escaped for the PHP string
  c.Where.Adiciona(w);
  return c;
}

OpcoesPhp opcoes(bool tudo, bool formulario) {
  OpcoesPhp o;
  o.Titulo = "Notas <fiscais>";
  o.Cabecalho = "Notas \"do mês\" $total";
  o.LinkVoltar = "index.php?a=1&b=2";
  o.InclueSecao = o.SomaValores = o.Paginacao = o.PlanoContas = o.FiltroOpcional = o.Pesquisa = o.LigaDetalhes =
      o.LigaEdicao = tudo;
  o.Formulario = formulario;
  o.LinkDetalhes = "det.php";
  o.LinkEdicao = "edita.php";
  o.ChaveDetalhes = o.ChaveEdicao = 1;
  o.PosicaoOperacoes = 3;
  o.ParamsDetalhes = {{"orig", "notas"}, {"", "ignorado"}};
  o.ParamsEdicao = {{"x", "'1'"}};
  o.CamposPesquisa = {"A.NUMERO", "B.\"Valor\""};
  return o;
}

QString php() {
  const QString p = QStandardPaths::findExecutable("php");
  return p;
}

TEST(PaginaPhp, EveryPageIsValidPhpWithBoundSearchAndEscapedOutput) {
  ASSERT_FALSE(php().isEmpty()) << "php-cli não instalado (scripts/setup.sh o instala)";
  testing_support::TempDir dir;
  struct Caso {
    bool tudo, formulario;
  } casos[] = {{false, false}, {true, false}, {true, true}};
  for (const Caso& k : casos) {
    DialogosGravados d;
    TInfConsulta c = consulta();
    const QStringList pagina = GeraPaginaPhp(opcoes(k.tudo, k.formulario), c, true);
    const QString arquivo = dir.write(QString("pagina%1%2.php").arg(k.tudo).arg(k.formulario), pagina.join('\n').toUtf8());
    QProcess p;
    p.start(php(), {"-l", arquivo});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << pagina.join('\n').toStdString();

    const QString texto = pagina.join('\n');
    // The request is read through $_GET and $_POST only, numbers cast.
    EXPECT_FALSE(texto.contains("$_REQUEST"));
    EXPECT_TRUE(texto.contains("$pg = isset( $_GET['pg'] ) ? (int)$_GET['pg'] : 1;"));
    EXPECT_TRUE(texto.contains("$PHP_SELF = htmlspecialchars( $_SERVER['PHP_SELF'], ENT_QUOTES );"));
    // No request value reaches the SQL text: its pieces are the statement, the WHERE typed in the
    // builder, the whitelisted column and '?'.
    static const QRegularExpression pedido(R"(\$(oque|onde|_GET|_POST|busca|pfiltro|iniciocpo)\b)");
    bool dentroSql = false;
    for (const QString& l : pagina) {
      if (l.contains(QRegularExpression(R"(^\s*\$(sql|sqlfiltro|filcpo)\s*\.?=)"))) dentroSql = true;
      if (dentroSql) {
        QString semLista = l;
        semLista.remove("$textos[$onde - 1]");
        EXPECT_FALSE(semLista.contains(pedido)) << l.toStdString();
      }
      if (l.trimmed().endsWith(";")) dentroSql = false;
    }
    // Every value echoed from a row is escaped, and the key in a link is encoded.
    for (const QString& l : pagina) {
      if (!l.contains("$row[") || !l.contains("echo")) continue;
      EXPECT_TRUE(l.contains("htmlspecialchars( exibeinformacao($row[") || l.contains("urlencode( $row[")) << l.toStdString();
    }
    EXPECT_TRUE(texto.contains("\tFROM \\\"Notas\\\" A"));
    EXPECT_TRUE(texto.contains("<h3>Notas &quot;do mês&quot; \\$total</h3>"));
    EXPECT_TRUE(texto.contains("<TITLE>Notas &lt;fiscais&gt;</TITLE>"));
    // The character set it is saved in, declared before any output and in the page's head.
    EXPECT_TRUE(texto.startsWith("<?php\nheader( \"Content-Type: text/html; charset=Windows-1252\" );\n"
                                 "ini_set( \"default_charset\", \"Windows-1252\" );\n"))
        << texto.left(200).toStdString();
    EXPECT_TRUE(texto.contains("<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1252\">\n"));
    EXPECT_TRUE(texto.contains("$sql .= \" ORDER BY A.NUMERO \";"));
    if (k.tudo) {
      EXPECT_TRUE(texto.contains("$textos = array( \"A.NUMERO\", \"B.\\\"Valor\\\"\" );"));
      EXPECT_TRUE(texto.contains("$filcpo = \" UPPER( \" . $textos[$onde - 1] . \" ) LIKE ? ESCAPE '\\\\' \";"));
      EXPECT_TRUE(texto.contains("$sql = \" SELECT FIRST $LinesPerPage SKIP $skip "));
      EXPECT_EQ(texto.contains("&amp;orig=notas'>detalhes</a>"), !k.formulario);
      EXPECT_FALSE(texto.contains("ignorado"));  // a parameter without a name is left out
    }
    if (!k.tudo) {
      EXPECT_TRUE(texto.contains("$titulo .= \"&nbsp;\";"));
      EXPECT_FALSE(texto.contains("operações"));
    }
  }
}

// The page, saved as the builder saves it, run by PHP itself over stand-ins of the database
// functions, with a hostile request: the searched text reaches the statement only as its bound
// value, the page number is a number, nothing of the request or of the rows reaches the page
// unescaped, and a row's accents (Windows-1252, as the database gives them) reach the page as the
// same bytes, in the character set the page declares.
TEST(PaginaPhp, AHostileRequestIsBoundAndEscapedWhenThePageRuns) {
  ASSERT_FALSE(php().isEmpty());
  testing_support::TempDir dir;
  DialogosGravados d;
  TInfConsulta c = consulta();
  OpcoesPhp o = opcoes(true, false);
  o.InclueSecao = o.PlanoContas = false;  // the web site's include files are not here
  const QString pagina = dir.file("pagina.php");
  GravaLinhasArquivoWindows1252(pagina, GeraPaginaPhp(o, c, true));
  const QString roda = dir.write("roda.php", R"PHP(<?php
$conexao = 1;
$sqls = array();
$valores = array();
function ibase_prepare( $c, $sql ) { global $sqls; $sqls[] = $sql; return 1; }
function ibase_execute( $q ) { global $valores; $valores = array_slice( func_get_args(), 1 ); return 1; }
function ibase_fetch_row( $r ) { static $n = 0; $n++; return $n == 1 ? array( "7", "<b>x</b>", "opera\xe7\xf5es" ) : false; }
function exibeinformacao( $v ) { return $v; }
function formata_valor( $v ) { return $v; }
$_GET = array( 'pg' => '2abc', 'filtra' => '1' );
$_POST = array( 'processar' => 'localizar', 'onde' => '1', 'oque' => "x' OR 1=1 --%_" );
$_SERVER['PHP_SELF'] = "/p.php'><script>";
ob_start();
include $argv[1];
$saida = ob_get_clean();
echo json_encode( array( 'sql' => implode( "", $sqls ), 'valores' => $valores, 'saida' => base64_encode( $saida ) ) );
)PHP");
  QProcess p;
  p.start(php(), {"-d", "display_errors=stderr", roda, pagina});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QByteArray erros = p.readAllStandardError();
  EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
  EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
  const QJsonObject r = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QByteArray bytes = QByteArray::fromBase64(r["saida"].toString().toLatin1());
  const QString sql = r["sql"].toString(), saida = QString::fromLatin1(bytes);
  EXPECT_TRUE(bytes.contains("<td>opera\xe7\xf5" "es</td>")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("'N\xc3O LOCALIZAR'")) << bytes.toStdString();
  EXPECT_TRUE(sql.contains("SKIP 100")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("UPPER( A.NUMERO ) LIKE ? ESCAPE '\\'")) << sql.toStdString();
  EXPECT_FALSE(sql.contains("1=1"));
  EXPECT_EQ(r["valores"].toArray().first().toString(), "%X' OR 1=1 --\\%\\_%");
  EXPECT_TRUE(saida.contains("&lt;b&gt;x&lt;/b&gt;"));
  EXPECT_FALSE(saida.contains("<b>x</b>"));
  EXPECT_FALSE(saida.contains("<script>"));
  EXPECT_TRUE(saida.contains("x&#039; OR 1=1") || saida.contains("x&#39; OR 1=1")) << saida.toStdString();
}

TEST(PaginaPhp, TheOperationsColumnTakesThePlaceOfTheChosenColumn) {
  DialogosGravados d;
  TInfConsulta c = consulta();
  OpcoesPhp o = opcoes(false, false);
  o.LigaDetalhes = true;
  const QStringList pagina = GeraPaginaPhp(o, c, true);
  const int op = pagina.indexOf("    echo     \"<th>operações</th>\";");
  ASSERT_GT(op, 0);
  EXPECT_EQ(pagina[op - 1], "    echo     \"<th>NUMERO</th>\\n\";");
  EXPECT_EQ(pagina[op + 1], "    echo     \"<th>Valor</th>\\n\";");
}

TEST(PaginaPhp, ChecksStopThePageBeforeAnythingIsWritten) {
  DialogosGravados d;
  TInfConsulta c = consulta();
  struct Caso {
    std::function<void(OpcoesPhp&)> muda;
    const char* mensagem;
  } casos[] = {
      {[](OpcoesPhp& o) { o.Cabecalho.clear(); }, "informe o cabeçalho para esta página php"},
      {[](OpcoesPhp& o) { o.PosicaoOperacoes = 0; }, "a posição da coluna 'OPERAÇÕES' não pode ser menor que 1"},
      {[](OpcoesPhp& o) { o.LinkDetalhes.clear(); }, "indique o link para detalhes ou retire a opção de ligar detalhes"},
      {[](OpcoesPhp& o) { o.ChaveDetalhes = 0; },
       "selecione o campo chave para exibição dos detalhes ou retire a opção de ligar detalhes"},
      {[](OpcoesPhp& o) { o.LinkEdicao.clear(); }, "indique o link para edição de registros ou retire a opção de ligar detalhes"},
      {[](OpcoesPhp& o) { o.ChaveEdicao = -1; }, "selecione o campo chave da edição de registros ou retire a opção de ligar detalhes"},
  };
  for (const Caso& k : casos) {
    OpcoesPhp o = opcoes(true, false);
    k.muda(o);
    EXPECT_EQ(erroDe([&] { GeraPaginaPhp(o, c, true); }), QString::fromUtf8(k.mensagem));
  }
}

}  // namespace
