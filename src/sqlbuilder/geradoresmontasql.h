#pragma once
// The texts the SQL builder writes without touching the database: the union of several tables
// over one column list, the ready-made catalogue queries of the console, the field search query,
// the C++ methods and query-component text for the program's developer, and the PHP page of a
// web site that reads the same data.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TInfConsulta;

// "UNE CAMPOS": a UNION ALL over the tables (in order, repeats included) with one common column
// list (first appearance order, letter case ignored); a table without a column gives NULL for it.
QStringList TextoUneCampos(const QStringList& tabelas, const std::function<QStringList(const QString&)>& campos);

// The ready-made catalogue queries of the "SYSTEM REGS" buttons, by caption ("VIEWS", …).
QStringList CaptionsSystemRegs();
QStringList TextoSystemRegs(const QString& caption);

// A text as the pattern of a LIKE ... ESCAPE '\' between apostrophes: the apostrophe doubled and
// the wildcards % and _ (and the escape itself) taken literally.
QString TextoLiteralLike(const QString& texto);
// The field search: every column whose name holds campo and whose table's name holds tabela
// (letter case ignored, each only when not empty); the system's own columns only when
// incluiSistema is set.
QStringList ComandoLocalizaCampo(const QString& campo, const QString& tabela, bool incluiSistema);

// The C++ text generator: a query method that opens the SQL on a pooled query and a lookup
// method that loads one record by its key (bound, never spliced).
class TParamsPrepTextoCpp {
 public:
  TParamsPrepTextoCpp() { LimpaDados(); }
  void LimpaDados();
  // Checks the names and writes the whole text into TextoDestino; false (with the message shown)
  // when a check fails, leaving TextoDestino as it was.
  bool PreparaTexto();
  QString TextoFuncaoConsulta();
  QString TextoFuncaoObtemDados();

  QString NomeFrMens, NomeModArquivos, NomeFuncao, NomeCad, NomeTabela;
  QStringList* TextoOrigem = nullptr;
  QStringList* TextoDestino = nullptr;
};

// A text as the body of a C++ string literal (backslash and double quote escaped).
QString LiteralCpp(const QString& texto);

// "Exporta Delphi": the built statement as lines that load a query component.
QStringList TextoComponenteConsulta(TInfConsulta& consulta, bool apelidos);
// "Exporta Cpp" of the first editor's result: a method body over the result's field names.
QStringList TextoConsultaGenerica(const QStringList& campos);

// The options of a PHP page.
struct OpcoesPhp {
  bool InclueSecao = false, SomaValores = false, Formulario = false, Paginacao = false, PlanoContas = false,
       FiltroOpcional = false, Pesquisa = false, LigaDetalhes = false, LigaEdicao = false;
  QString Denominacao, Titulo, Cabecalho, LinkVoltar, LinkDetalhes, LinkEdicao;
  // The lists of columns as the page shows them: entry 0 is "seleciona campo", entry k column k-1.
  QStringList ChavesEdicao, ChavesDetalhes;
  int ChaveEdicao = -1, ChaveDetalhes = -1, PosicaoOperacoes = -1;  // the chosen entries
  QList<QPair<QString, QString>> ParamsDetalhes, ParamsEdicao;  // up to six name/value rows
  QStringList CamposPesquisa;  // qualified fields the search may use
};

// The character set a page declares and is saved in (GravaLinhasArquivoWindows1252).
inline const QString kCharsetPaginaPhp = QStringLiteral("Windows-1252");

// The page's text. Throws fb::Error with the first failing check's message.
QStringList GeraPaginaPhp(const OpcoesPhp& o, TInfConsulta& consulta, bool apelidos);
// The options file (one value per line) and its reading back; avisos receives the limit messages.
QStringList LinhasOpcoesPhp(const OpcoesPhp& o);
void LeOpcoesPhp(const QStringList& linhas, OpcoesPhp& o, QStringList& avisos);
