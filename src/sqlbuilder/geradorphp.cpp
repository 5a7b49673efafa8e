// The PHP page generator. The page reads its request through $_GET and $_POST only, casts the
// page number and the searched column's number to integers, takes the searched column from a
// list fixed when the page was generated, binds the searched text in a prepared statement and
// escapes every value it writes into the page. Texts typed in the builder (titles, links, the
// WHERE conditions) are written into the page's PHP strings escaped for them.
#include <QRegularExpression>

#include "core/dialogos.h"
#include "fb/error.h"
#include "sqlbuilder/classesql.h"
#include "sqlbuilder/geradoresmontasql.h"

namespace {

// A text inside a PHP string between double quotes.
QString php(const QString& t) {
  // Each backslash, double quote and dollar sign gets a backslash in front of it, so inside a PHP
  // "..." string the text stays literal, with no escape sequence and no variable interpolation.
  // For example, a$b"c becomes a\$b\"c.
  QString r;
  for (QChar c : t) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$')) r += QLatin1Char('\\');
    r += c;
  }
  return r;
}

// A text shown in the page (HTML), then put in a PHP string.
QString html(const QString& t) { return php(t.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#039;"))); }

// Builds "&name=value" for each pair whose name is not empty, in list order, with the values as
// typed, then escapes the whole text for HTML and the PHP string. For example,
// {("a","1"),("","x"),("b","2")} gives &a=1&b=2, which is written as &amp;a=1&amp;b=2.
QString parametrosLink(const QList<QPair<QString, QString>>& linhas) {
  QString r;
  for (const auto& p : linhas)
    if (!p.first.isEmpty()) r += QLatin1Char('&') + p.first + QLatin1Char('=') + p.second;
  return html(r);
}

}  // namespace

// Returns the page as a list of lines. The options are checked first, and a bad set throws
// fb::Error before the query is touched. The SQL parts come from consulta, and then the page is
// written in this order: the PHP header, the request, the filter, paging, the search, the title,
// the query, the table header, the row loop, the totals, the paging links, the footer and the
// search form.
QStringList GeraPaginaPhp(const OpcoesPhp& o, TInfConsulta& consulta, bool apelidos) {
  // The option numbers are 1-based, so zero or a negative number means nothing was chosen;
  // LeOpcoesPhp resets them to -1.
  auto semEscolha = [](int i) { return i <= 0; };
  if (o.Cabecalho.isEmpty()) throw fb::Error(QStringLiteral("informe o cabeçalho para esta página php"));
  if ((o.LigaDetalhes || o.LigaEdicao) && semEscolha(o.PosicaoOperacoes))
    throw fb::Error(QStringLiteral("a posição da coluna 'OPERAÇÕES' não pode ser menor que 1"));
  if (o.LigaDetalhes && o.LinkDetalhes.isEmpty())
    throw fb::Error(QStringLiteral("indique o link para detalhes ou retire a opção de ligar detalhes"));
  if (o.LigaDetalhes && semEscolha(o.ChaveDetalhes))
    throw fb::Error(QStringLiteral("selecione o campo chave para exibição dos detalhes ou retire a opção de ligar detalhes"));
  if (o.LigaEdicao && o.LinkEdicao.isEmpty())
    throw fb::Error(QStringLiteral("indique o link para edição de registros ou retire a opção de ligar detalhes"));
  if (o.LigaEdicao && semEscolha(o.ChaveEdicao))
    throw fb::Error(QStringLiteral("selecione o campo chave da edição de registros ou retire a opção de ligar detalhes"));

  QStringList trabalho;
  // This must run before Tabela(0).Apelido and the joins are read below, because those rely on the
  // letters it gives.
  consulta.MontaTextoSql(trabalho, true, apelidos);  // gives the tables their letters
  QStringList colunas;
  // The shown column names keep their select order, and index i stands for both the heading and
  // $row[i] in the loops below.
  consulta.ListaTextosSelect(colunas, false);
  for (QString& c : colunas)  // a quoted name is shown as the name itself
    if (c.size() > 1 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
      c = c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  const int n = int(colunas.size());
  // The operations column stands before column p, and only when a row has links to show.
  const int p = o.LigaDetalhes || o.LigaEdicao ? o.PosicaoOperacoes - 1 : -1;
  // Both parameter tails are built once and reused in every link that needs them.
  const QString pd = parametrosLink(o.ParamsDetalhes), pe = parametrosLink(o.ParamsEdicao);

  QStringList w;
  consulta.MontaTextoWhere2(w);
  QString textoW;
  // Each WHERE line is escaped for the PHP string and ends with a newline. textoW stays empty when
  // there are no conditions.
  for (const QString& l : w) textoW += php(l) + QLatin1Char('\n');
  QStringList s;
  consulta.MontaTextoSelectTextos(s);
  // s holds the select texts, then this FROM line, then the joins. The loop that shows the SELECT
  // part stops at the first line starting with "FROM ".
  s << QStringLiteral("FROM ") + NomeSql(consulta.NomeTabelaPrincipal()) + QLatin1Char(' ') + consulta.Tabela(0).Apelido;
  consulta.MontaTextoJoins(s, true);
  QStringList ordem;
  // Only the first ORDER BY line is used, when the SQL string is closed.
  consulta.MontaTextoOrderBy(ordem);

  // The page is saved in Windows-1252, the database's own character set, so its texts and the
  // rows it shows are in one set: it says so to the browser (the header, and the meta tag for a
  // page opened as a file) and to PHP, whose htmlspecialchars reads texts in default_charset.
  QStringList r;
  // "<?php" is the first line of the page, so nothing is output before header(), which PHP needs
  // in order to send the header.
  r << QStringLiteral("<?php") << QStringLiteral("header( \"Content-Type: text/html; charset=%1\" );").arg(kCharsetPaginaPhp)
    << QStringLiteral("ini_set( \"default_charset\", \"%1\" );").arg(kCharsetPaginaPhp);
  // $DIRINC_GERAL is written unescaped, so PHP substitutes the variable when the include line
  // runs.
  if (o.InclueSecao)
    r << QStringLiteral("session_start();") << QStringLiteral("include( \"conexao.php\" );")
      << QStringLiteral("include( \"$DIRINC_GERAL/verifica_usuario.php\" );")
      << QStringLiteral("include (\"$DIRINC_GERAL/geral.php\" );");
  r << QStringLiteral("?>");
  // The title sits in HTML outside any PHP string, so it is only HTML-escaped.
  r << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") << QStringLiteral("<HTML>")
    << QStringLiteral("<HEAD>")
    << QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%1\">").arg(kCharsetPaginaPhp)
    << QStringLiteral("<TITLE>") + o.Titulo.toHtmlEscaped() + QStringLiteral("</TITLE>")
    << QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"MONTA CONSULTAS SQL\">") << QStringLiteral("</HEAD>")
    << QStringLiteral("<BODY>") << QStringLiteral("<P>") << QStringLiteral("<?php");
  // The request, read once: numbers cast, texts kept as texts, the page's own address escaped.
  r << QStringLiteral("//--------------- parametros da pagina ----------------")
    << QStringLiteral("$pg = isset( $_GET['pg'] ) ? (int)$_GET['pg'] : 1;") << QStringLiteral("if( $pg < 1 )")
    << QStringLiteral("    $pg = 1;")
    << QStringLiteral("$filtra = isset( $_GET['filtra'] ) || isset( $_POST['filtra'] );")
    << QStringLiteral("$processar = isset( $_GET['processar'] ) || isset( $_POST['processar'] );")
    << QStringLiteral("$onde = isset( $_POST['onde'] ) ? (int)$_POST['onde'] : ( isset( $_GET['onde'] ) ? (int)$_GET['onde'] : 0 );")
    << QStringLiteral("$oque = isset( $_POST['oque'] ) ? (string)$_POST['oque'] : ( isset( $_GET['oque'] ) ? (string)$_GET['oque'] : \"\" );")
    << QStringLiteral("$iniciocpo = isset( $_GET['iniciocpo'] ) || isset( $_POST['iniciocpo'] );")
    << QStringLiteral("$PHP_SELF = htmlspecialchars( $_SERVER['PHP_SELF'], ENT_QUOTES );")
    << QStringLiteral("$parametros = array();") << QStringLiteral("$fil1 = \"\";") << QStringLiteral("$fil2 = \"\";")
    << QStringLiteral("$plinkprocessar1 = \"\";") << QStringLiteral("$plinkprocessar2 = \"\";") << QString();
  // $fil1 starts a query string with "?", and $fil2 continues one with "&". Both carry filtra=1
  // into the links built later.
  if (o.FiltroOpcional)
    r << QStringLiteral("//--------------- filtro opcional ------------------") << QStringLiteral("if( $filtra )")
      << QStringLiteral("{") << QStringLiteral("\t$fil1=\"?filtra=1\";") << QStringLiteral("\t$fil2=\"&filtra=1\";")
      << QStringLiteral("}") << QStringLiteral("//--------------- fim de filtro opcional -----------") << QString();
  // A page holds 100 rows. For example, pg 3 gives $skip 200. $ccc counts the rows read and is
  // compared with $LinesPerPage at the end to decide whether "proxima" becomes a link.
  if (o.Paginacao)
    r << QStringLiteral("//-----------------------------------------") << QStringLiteral("//----------- paginação 1 -----------------")
      << QString() << QStringLiteral("$LinesPerPage = 100;") << QStringLiteral("$skip = ($pg-1)*$LinesPerPage;")
      << QStringLiteral("$ccc = 0;") << QString() << QStringLiteral("//----------- paginação 1 -----------------")
      << QStringLiteral("//-----------------------------------------");
  // html() also turns ' into &#039;, so the address cannot close the single-quoted href.
  r << QString() << QStringLiteral("$linkvoltar = \"<a href='%1'>voltar</a>\";").arg(html(o.LinkVoltar)) << QString();
  // ChaveDetalhes is 1-based, and $row is indexed from 0, hence the minus one; for example, key 3
  // reads $row[2]. The same holds for $campoEditar.
  if (o.LigaDetalhes)
    r << QStringLiteral("$linkDet = \"%1\";").arg(html(o.LinkDetalhes)) << QStringLiteral("$campoDet = %1;").arg(o.ChaveDetalhes - 1);
  if (o.LigaEdicao)
    r << QStringLiteral("$linkEditar = \"%1\";").arg(html(o.LinkEdicao)) << QStringLiteral("$campoEditar = %1;").arg(o.ChaveEdicao - 1);
  r << QStringLiteral("$sqlfiltro = \"\";");
  if (o.FiltroOpcional) r << QStringLiteral("if( $filtra )");
  // The WHERE text is split into several lines but remains one PHP string statement, so the
  // preceding if( $filtra ) guards all of it. Without FiltroOpcional the assignment always runs;
  // with the option and no conditions it assigns an empty string.
  if (o.FiltroOpcional || !textoW.isEmpty()) r << (QStringLiteral("\t$sqlfiltro = \"") + textoW + QStringLiteral("\";")).split(QLatin1Char('\n'));

  QStringList pesquisa;
  // Each search column becomes a quoted PHP string escaped by php(), in the order of
  // CamposPesquisa.
  for (const QString& c : o.CamposPesquisa) pesquisa << QLatin1Char('"') + php(c) + QLatin1Char('"');
  // $onde picks a column from the fixed $textos list, and a number outside 1..count adds no
  // filter. The text is uppercased, then backslash, % and _ are escaped and % is added around it
  // (only after it when iniciocpo is set). It is bound as a ? parameter through $parametros. For
  // example, 50% without iniciocpo is bound as %50\%%. $plinkprocessar carries the search into the
  // paging links.
  if (o.Pesquisa) {
    r << QString() << QStringLiteral("//---------------- mecanismo de pesquisa 1 -----------------")
      << QStringLiteral("// os campos em que se pode pesquisar: o pedido escolhe um deles pelo numero")
      << QStringLiteral("$textos = array( ") + pesquisa.join(QStringLiteral(", ")) + QStringLiteral(" );")
      << QStringLiteral("if( $processar && $onde >= 1 && $onde <= count( $textos ) )") << QStringLiteral("{")
      << QStringLiteral("\t$pfiltro = array();") << QStringLiteral("\t$pfiltro[] = \"onde=\" . $onde;")
      << QStringLiteral("\t$pfiltro[] = \"oque=\" . urlencode( $oque );") << QStringLiteral("\tif( $iniciocpo )")
      << QStringLiteral("\t\t$pfiltro[] = \"iniciocpo=1\";") << QStringLiteral("\t$pfiltro[] = \"processar=1\";")
      << QStringLiteral("\t// o texto procurado vai ligado ao comando; % e _ nele valem como letras")
      << QStringLiteral("\t$busca = str_replace( array( \"\\\\\", \"%\", \"_\" ), array( \"\\\\\\\\\", \"\\\\%\", \"\\\\_\" ), strtoupper( $oque ) );")
      << QStringLiteral("\tif( $iniciocpo )") << QStringLiteral("\t\t$parametros[] = $busca . \"%\";") << QStringLiteral("\telse")
      << QStringLiteral("\t\t$parametros[] = \"%\" . $busca . \"%\";")
      << QStringLiteral("\t$filcpo = \" UPPER( \" . $textos[$onde - 1] . \" ) LIKE ? ESCAPE '\\\\' \";")
      << QStringLiteral("\tif( $sqlfiltro == \"\" )") << QStringLiteral("\t\t$sqlfiltro = \" where ( $filcpo ) \";")
      << QStringLiteral("\telse ") << QStringLiteral("\t\t$sqlfiltro = \" $sqlfiltro AND ($filcpo) \";")
      << QStringLiteral("\t$plinkprocessar = htmlspecialchars( implode( \"&\", $pfiltro ), ENT_QUOTES );")
      << QStringLiteral("\t$plinkprocessar1 = \"?$plinkprocessar\";") << QStringLiteral("\t$plinkprocessar2 = \"&amp;$plinkprocessar\";")
      << QStringLiteral("}") << QStringLiteral("//-------------fim mecanismo de pesquisa 1 -----------------");
  }
  // The title row has three cells: the back link (plus the filter toggle), the header, and either
  // the paging anchor or a blank.
  r << QStringLiteral("$titulo = \"<table width='100%'><tr>\";") << QStringLiteral("$titulo .= \"<td width='25%'>\";")
    << QStringLiteral("$titulo .= \"\t$linkvoltar\";");
  // While filtering, the link leads back to the page without filtra; otherwise it adds ?filtra=1.
  if (o.FiltroOpcional)
    r << QStringLiteral("if( $filtra )") << QStringLiteral("\t$titulo .= \"\t / <a href='$PHP_SELF'>filtra</a>\";")
      << QStringLiteral("else") << QStringLiteral("\t$titulo .= \"\t / <a href='$PHP_SELF?filtra=1'>filtra</a>\";");
  r << QStringLiteral("$titulo .= \"</td>\\n\";") << QStringLiteral("$titulo .= \"<td width='50%' align='center'>\";")
    << QStringLiteral("$titulo .= \"\t<h3>%1</h3>\";").arg(html(o.Cabecalho)) << QStringLiteral("$titulo .= \"</td>\\n\";")
    << QStringLiteral("$titulo .= \"<td width='25%' align='right'>\";")
    << (o.Paginacao ? QStringLiteral("$titulo .= \"\t<a href='#paginar'>paginar</a>\";") : QStringLiteral("$titulo .= \"&nbsp;\";"))
    << QStringLiteral("$titulo .= \"</td>\\n\";") << QStringLiteral("$titulo .= \"</tr></table>\\n\";");

  // The query: its SELECT part shown to the user first, as the builder does.
  QStringList parteSelect;
  // The SELECT part is every line of s before the first FROM line.
  for (const QString& l : s) {
    if (l.startsWith(QStringLiteral("FROM "))) break;
    parteSelect << l;
  }
  dialogos().mostraMensagem(parteSelect.join(QLatin1Char('\n')));
  // This is Firebird's FIRST/SKIP for paging. PHP substitutes $LinesPerPage and $skip, both
  // integers, because $pg was cast.
  r << (o.Paginacao ? QStringLiteral("$sql = \" SELECT FIRST $LinesPerPage SKIP $skip ") : QStringLiteral("$sql = \" SELECT "));
  // A first line of exactly "SELECT " is dropped, since the opening line already says SELECT. The
  // last line written closes the PHP string, so the select, FROM and joins form one string.
  const int inicio = !s.isEmpty() && s.first() == QStringLiteral("SELECT ") ? 1 : 0;
  for (int i = inicio; i < s.size(); ++i) r << QStringLiteral("\t") + php(s[i]) + (i + 1 == s.size() ? QStringLiteral("\";") : QString());
  // When nothing followed the dropped SELECT line, the string is closed on its own line.
  if (inicio >= s.size()) r << QStringLiteral("\";");
  // The filter is appended only when it is not empty. An empty ORDER BY gives a bare space.
  r << QStringLiteral("if( $sqlfiltro )") << QStringLiteral("\t$sql .= \" $sqlfiltro \";")
    << QStringLiteral("$sql .= \" %1 \";").arg(ordem.isEmpty() ? QString() : php(ordem.first()));
  // call_user_func_array passes the statement followed by the bound values. With no search,
  // $parametros is empty and ibase_execute receives the statement alone.
  r << QStringLiteral("//echo \"<p>\" . htmlspecialchars( $sql );")
    << QStringLiteral("$consulta = ibase_prepare( $conexao, $sql ) or die( \"<p>erro comando sql \" . htmlspecialchars( $sql ) );")
    << QStringLiteral("$resultado = call_user_func_array( \"ibase_execute\", array_merge( array( $consulta ), $parametros ) ) or "
                      "die( \"<p>erro comando sql \" . htmlspecialchars( $sql ) );")
    << QStringLiteral("echo \"<HR><h3 align='center'>$titulo</H3>\\n\";")
    << QStringLiteral("echo \"<table width='100%' border bordercolor='red'>\\n\";");
  r << QString() << QStringLiteral("// --------------------- CABEÇALHO ----------------------------") << QString()
    << QStringLiteral("echo \"<tr>\\n\";");
  // In the form layout, each record becomes n name/value rows, and there is no operations column.
  if (o.Formulario) {
    r << QStringLiteral("    echo     \"<th>NOME</th>\\n\";") << QStringLiteral("    echo     \"<th>CONTEUDO</th>\\n\";");
  } else {
    for (int i = 0; i < n; ++i) {
      // The operations heading is placed before column p, as the cell is in the row loop.
      if (i == p) r << QStringLiteral("    echo     \"<th>operações</th>\";");
      r << QStringLiteral("    echo     \"<th>%1</th>\\n\";").arg(html(colunas[i]));
    }
  }
  r << QStringLiteral("echo \"</tr>\\n\";") << QString();
  // There is one $totN for each column, where N is the 0-based column index.
  if (o.SomaValores)
    for (int i = 0; i < n; ++i) r << QStringLiteral("$tot%1 = 0;").arg(i);
  r << QStringLiteral("// ---------------------- REGISTROS ----------------------------") << QString()
    << QStringLiteral("while ($row = ibase_fetch_row ($resultado))") << QStringLiteral("{") << QString();
  // $ccc counts every row fetched on this page.
  if (o.Paginacao)
    r << QStringLiteral("//----------- paginação 2 -----------------") << QStringLiteral("//-----------------------------------------")
      << QStringLiteral("    $ccc++; // linhas lidas, para comparar com linhas da página")
      << QStringLiteral("//-----------------------------------------") << QStringLiteral("//----------- paginação 2 -----------------")
      << QString();
  if (o.SomaValores) {
    r << QStringLiteral("/*");
    for (int i = 0; i < n; ++i) r << QStringLiteral("    $tot%1 += $row[%1];").arg(i);
    r << QStringLiteral("*/");
  }
  // The operations cell: links to the details and editing pages, the key in the address encoded.
  QString dt, et;
  // The key is urlencoded in the address, and pd follows it. The cell is opened here.
  if (o.LigaDetalhes)
    dt = QStringLiteral("    echo \"<td><a href='$linkDet?cod=\" . urlencode( $row[$campoDet] ) . \"%1'>detalhes</a>\";").arg(pd);
  if (o.LigaEdicao) {
    // When the details link exists, the editing links continue in the same cell after " / ";
    // otherwise they open the cell.
    et = dt.isEmpty() ? QStringLiteral("    echo \"<td>") : QStringLiteral("    echo \" / ");
    // op=a (alterar) and op=e (excluir) go to the same editing page, and $fil2 keeps the filter.
    et += QStringLiteral("    <a href='$linkEditar?cod=\" . urlencode( $row[$campoEditar] ) . \"&amp;op=a$fil2%1'>alterar</a> / ").arg(pe);
    et += QStringLiteral("\n    <a href='$linkEditar?cod=\" . urlencode( $row[$campoEditar] ) . \"&amp;op=e$fil2%1'>excluir</a>").arg(pe);
    et += QStringLiteral("\n    </td>\";");
  } else {
    // Without editing links, the details cell is closed by its own echo. When neither link is on,
    // p is -1, so this line never reaches the page.
    dt += QStringLiteral("\n    echo \"</td>\";");
  }
  if (o.Formulario) {
    // For each record there is one table row per column: the name, then the value passed through
    // exibeinformacao and htmlspecialchars.
    for (int i = 0; i < n; ++i)
      r << QStringLiteral("    echo \"<tr>\\n\";") << QStringLiteral("    echo \"<td>%1</td>\\n\";").arg(html(colunas[i]))
        << QStringLiteral("    echo \"<td>\".htmlspecialchars( exibeinformacao($row[%1]) ).\"</td>\\n\";").arg(i)
        << QStringLiteral("    echo \"</tr>\\n\";");
  } else {
    r << QStringLiteral("    echo \"<tr>\\n\";");
    for (int i = 0; i < n; ++i) {
      if (i == p) {
        // The snippets are split into separate lines, so the page stays one statement per list
        // entry.
        if (!dt.isEmpty()) r << dt.split(QLatin1Char('\n'));
        if (!et.isEmpty()) r << et.split(QLatin1Char('\n'));
      }
      // Every value is passed through exibeinformacao and then htmlspecialchars.
      r << QStringLiteral("        echo \"<td>\".htmlspecialchars( exibeinformacao($row[%1]) ).\"</td>\\n\";").arg(i);
    }
    r << QStringLiteral("    echo \"</tr>\\n\";");
  }
  r << QStringLiteral("}") << QString();
  if (o.SomaValores) {
    r << QStringLiteral("// ------------------------ TOTAIS ----------------------------") << QString() << QStringLiteral("/*")
      << QStringLiteral("echo \"<tr>\\n\";");
    for (int i = 0; i < n; ++i) r << QStringLiteral("    echo \"<td>\".htmlspecialchars( formata_valor($tot%1) ).\"</td>\\n\";").arg(i);
    r << QStringLiteral("echo \"</tr>\\n\";") << QStringLiteral("*/") << QString();
  }
  r << QStringLiteral("echo \"</table>\\n\";") << QString();
  // On page 1, "anterior" and "inicio" are plain text; otherwise they link to pg-1 and to the
  // first page. "proxima" becomes a link only when $ccc reached a full page; for example, 100 rows
  // read on pg 1 gives a link to pg=2.
  if (o.Paginacao)
    r << QStringLiteral("//-----------------------------------------") << QStringLiteral("//----------- paginação 3 -----------------")
      << QString() << QStringLiteral("echo \"<DIV ALIGN='center'>\";") << QStringLiteral("$linkmov = \"<a href='\" . $PHP_SELF;")
      << QString() << QStringLiteral("if( $pg > 1 )") << QStringLiteral("{") << QStringLiteral("\t$apg = $pg-1;")
      << QStringLiteral("\t$linkant = $linkmov.\"?pg=$apg$fil2$plinkprocessar2'>anterior</a>\";")
      << QStringLiteral("\t$linkini = \"$linkmov$fil1$plinkprocessar1'>inicio</a>\";") << QStringLiteral("}")
      << QStringLiteral("else") << QStringLiteral("{") << QStringLiteral("\t$linkant = \"anterior\";")
      << QStringLiteral("\t$linkini = \"inicio\";") << QStringLiteral("}") << QStringLiteral("if( $ccc < $LinesPerPage )")
      << QStringLiteral("\t$linkpos = \"proxima\";") << QStringLiteral("else") << QStringLiteral("{")
      << QStringLiteral("\t$ppg = $pg+1;") << QStringLiteral("\t$linkpos = \"$linkmov?pg=$ppg$fil2$plinkprocessar2'>proxima</a>\";")
      << QStringLiteral("}") << QString() << QStringLiteral("echo \"$linkini | $linkant | $linkpos\";")
      << QStringLiteral("echo \"<a name='paginar'>\";") << QStringLiteral("echo \"<p>$linkvoltar\";") << QString()
      << QStringLiteral("//----------- paginação 3 -----------------") << QStringLiteral("//-----------------------------------------")
      << QStringLiteral("echo \"</DIV>\";");
  // This optional include is written after the table and the paging links.
  if (o.PlanoContas) r << QStringLiteral("include( \"../inc//plano_contas.php\" );");
  r << QStringLiteral("// ------------------------ RODAPE ----------------------------");
  // cod=0 with op=i asks the editing page to add a new record, keeping the filter and the editing
  // parameters.
  if (o.LigaEdicao)
    r << QStringLiteral("echo \"<p align='center'><a href='$linkEditar?cod=0&amp;op=i$fil2%1'>Incluir Novo</a>\";").arg(pe);
  // The options number the columns 1..count, matching how $onde picks from $textos.
  if (o.Pesquisa) {
    QStringList numeros, rotulos;
    for (int i = 0; i < o.CamposPesquisa.size(); ++i) {
      numeros << QStringLiteral("\"%1\"").arg(i + 1);
      const QString c = o.CamposPesquisa[i];
      // The label is the text after the first dot, or the whole text when there is no dot (indexOf
      // gives -1). For example, A.NOME shows NOME.
      rotulos << QLatin1Char('"') + html(c.mid(c.indexOf(QLatin1Char('.')) + 1)) + QLatin1Char('"');
    }
    r << QStringLiteral("//---------------- mecanismo de pesquisa 2 -----------------")
      << QStringLiteral("$values = array( ") + numeros.join(QStringLiteral(", ")) + QStringLiteral(" );")
      << QStringLiteral("$textos2 = array( ") + rotulos.join(QStringLiteral(", ")) + QStringLiteral(" );")
      << QStringLiteral("$c_arr = count( $values );") << QStringLiteral("echo \"<FORM ACTION='$PHP_SELF$fil1' METHOD='POST'>\";")
      << QStringLiteral("echo \"PESQUISAR: <INPUT TYPE='text' NAME='oque' VALUE='\" . htmlspecialchars( $oque, ENT_QUOTES ) . \"'>\";")
      << QStringLiteral("echo \"NO CAMPO <SELECT NAME='onde' SIZE='1'>\";")
      << QStringLiteral("for( $k = 0 ; $k < $c_arr ; $k++ )") << QStringLiteral("{") << QStringLiteral("\tif( $onde == ($k+1) )")
      << QStringLiteral("\t\techo \"<OPTION value='\" . ($k+1) . \"' SELECTED>$textos2[$k]</OPTION>\";") << QStringLiteral("\telse")
      << QStringLiteral("\t\techo \"<OPTION value='\" . ($k+1) . \"'>$textos2[$k]</OPTION>\";") << QStringLiteral("}")
      << QStringLiteral("echo \"</SELECT>\";") << QStringLiteral("if( $iniciocpo )")
      << QStringLiteral("\techo \" inicio do campo <INPUT TYPE='checkbox' checked NAME='iniciocpo'>\";") << QStringLiteral("else")
      << QStringLiteral("\techo \" inicio do campo <INPUT TYPE='checkbox' NAME='iniciocpo'>\";")
      << QStringLiteral("echo \"<INPUT TYPE='submit' NAME='processar' VALUE='localizar'>\";")
      << QStringLiteral("echo \"<INPUT TYPE='submit' NAME='NAO' VALUE='NÃO LOCALIZAR'>\";") << QStringLiteral("if( $filtra )")
      << QStringLiteral("echo \"<INPUT TYPE='hidden' NAME='filtra' VALUE='1'>\";") << QStringLiteral("echo \"</FORM><p>&nbsp;\";")
      << QStringLiteral("//------------- fim mecanismo de pesquisa 2 -----------------");
  }
  // This closes the PHP block opened in the body, then the HTML document.
  r << QStringLiteral("?>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  return r;
}

// Writes 13 fixed lines: six texts, then seven flags as 1 or 0. Tagged lines follow: 110 for edit
// keys, 120 for detail keys, 130 for detail parameters and 140 for edit parameters. Parameters are
// written as name#value. LeOpcoesPhp reads this layout back in the same order.
QStringList LinhasOpcoesPhp(const OpcoesPhp& o) {
  auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
  QStringList r{o.Denominacao, o.Titulo, o.Cabecalho, o.LinkVoltar, o.LinkDetalhes, o.LinkEdicao,
                b(o.InclueSecao), b(o.SomaValores), b(o.Formulario), b(o.Paginacao), b(o.PlanoContas),
                b(o.LigaDetalhes), b(o.LigaEdicao)};
  for (const QString& c : o.ChavesEdicao) r << QStringLiteral("110") + c;
  for (const QString& c : o.ChavesDetalhes) r << QStringLiteral("120") + c;
  for (const auto& p : o.ParamsDetalhes) r << QStringLiteral("130") + p.first + QLatin1Char('#') + p.second;
  for (const auto& p : o.ParamsEdicao) r << QStringLiteral("140") + p.first + QLatin1Char('#') + p.second;
  return r;
}

// A list of fewer than 13 lines, or a flag line that is not an integer, throws before o is
// changed, so o keeps its old values on failure. Any nonzero number counts as true; for example,
// "2" is read as on.
void LeOpcoesPhp(const QStringList& linhas, OpcoesPhp& o, QStringList& avisos) {
  if (linhas.size() < 13)
    throw fb::Error(QStringLiteral("arquivo de configurações incompleto: %1 linhas, o mínimo são 13").arg(linhas.size()));
  bool marcas[7];
  for (int i = 0; i < 7; ++i) {
    bool ok = false;
    const int v = linhas[6 + i].trimmed().toInt(&ok);
    if (!ok)
      throw fb::Error(QStringLiteral("arquivo de configurações: a linha %1 deveria ser 0 ou 1: \"%2\"").arg(7 + i).arg(linhas[6 + i]));
    marcas[i] = v != 0;
  }
  o.ChavesEdicao.clear();
  o.ChavesDetalhes.clear();
  o.ParamsDetalhes.clear();
  o.ParamsEdicao.clear();
  // The chosen positions go back to -1 (none), so the generator rejects the linked options until
  // they are chosen again.
  o.ChaveEdicao = o.ChaveDetalhes = o.PosicaoOperacoes = -1;
  o.Denominacao = linhas[0];
  o.Titulo = linhas[1];
  o.Cabecalho = linhas[2];
  o.LinkVoltar = linhas[3];
  o.LinkDetalhes = linhas[4];
  o.LinkEdicao = linhas[5];
  o.InclueSecao = marcas[0];
  o.SomaValores = marcas[1];
  o.Formulario = marcas[2];
  o.Paginacao = marcas[3];
  o.PlanoContas = marcas[4];
  o.LigaDetalhes = marcas[5];
  o.LigaEdicao = marcas[6];
  // The first three characters are the tag and the rest is the content, read up to 999 characters.
  // Lines with unknown tags are ignored.
  for (int i = 13; i < linhas.size(); ++i) {
    const QString l = linhas[i], tipo = l.left(3), resto = l.mid(3, 999);
    if (tipo == QStringLiteral("110")) o.ChavesEdicao << resto;
    else if (tipo == QStringLiteral("120")) o.ChavesDetalhes << resto;
    else if (tipo == QStringLiteral("130") || tipo == QStringLiteral("140")) {
      const int cerquilha = resto.indexOf(QLatin1Char('#'));
      // A parameter line without '#' is skipped.
      if (cerquilha < 0) continue;
      auto& grade = tipo == QStringLiteral("130") ? o.ParamsDetalhes : o.ParamsEdicao;
      // Each grid takes at most 6 pairs. Every extra line adds one warning and is dropped.
      if (grade.size() >= 6) {
        avisos << (tipo == QStringLiteral("130") ? QStringLiteral("linha grid detalhes passou do limite")
                                                 : QStringLiteral("linha grid edição passou do limite"));
        continue;
      }
      // The name is the text before the first '#', and the value may contain '#'. For example,
      // 130cod#5 gives ("cod","5").
      grade << qMakePair(resto.left(cerquilha), resto.mid(cerquilha + 1, 999));
    }
  }
}
