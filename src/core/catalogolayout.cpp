/*
 * Reads and edits the layout catalogue and loads it from files. Each catalogue has four levels (0
 * to 3); each level names its table, its columns and, where it has one, the column that links it
 * to its parent. From a level the code builds SELECTs, INSERT/UPDATE/DELETE statements for the
 * editor panel, and checks of typed text against the columns defined for the table. The loaders
 * turn a line source into fields and send one INSERT per line. Their one shared state is
 * g_comandosDeCarga: EnviaComandoCarga raises it, and PercorreLinhasLayout reads it to count the
 * lines that stored a row.
 */
#include "core/catalogolayout.h"

#include <QHash>
#include <QRegularExpression>
#include <limits>
#include <memory>

#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "core/sinais.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

// The range check is the only guard before c.niveis is indexed, so every caller that takes a level
// number goes through here.
const NivelLayout& nivelDe(const CatalogoLayout& c, int nivel) {
  if (nivel < 0 || nivel > 3) throw fb::Error(QStringLiteral("nível do catálogo não previsto: %1").arg(nivel));
  return c.niveis[nivel];
}

}  // namespace

// Builds "SELECT * FROM <tabela> [WHERE <colunaPai> = ?] <order>". codPai travels as a parameter.
// Any failure of the order check is rethrown with the prefix that names the level's query.
DataSource* AbreNivelCatalogo(TdmdbMovra& dm, const CatalogoLayout& c, int nivel, const QString& codPai,
                              const QString& ordem) {
  const NivelLayout& n = nivelDe(c, nivel);
  const QString prefixo = QStringLiteral("erro rotina TdmdbMovra::") + n.consulta + QStringLiteral(": \n");
  // The order is spliced into the SQL as text rather than sent as a parameter, so it is checked by
  // ValidaOrdem before use.
  if (!ordem.isEmpty()) {
    try {
      ValidaOrdem(ordem);
    } catch (const std::exception& e) {
      throw fb::Error(prefixo + fb::messageOf(e));
    }
  }
  QStringList sql{QStringLiteral("SELECT * FROM"), n.tabela};
  QVariantList valores;
  // A level without a parent column lists its whole table, and codPai is then ignored.
  if (!n.colunaPai.isEmpty()) {
    sql << QStringLiteral("WHERE ") + n.colunaPai + QStringLiteral(" = ?");
    valores << ValorChave(codPai);
  }
  // The level's ordemPadrao is appended whole, so it must carry its own ORDER BY. Only a caller's
  // ordem gets the "ORDER BY " prefix.
  sql << (ordem.isEmpty() ? n.ordemPadrao : QStringLiteral("ORDER BY ") + ordem);
  return dm.AbreConsultaPadrao(prefixo, sql, valores);
}

// ---------------------------------------------------------------------------------------------
// The editor.

TextosOperacaoCatalogo TextosOperacao(int operacao) {
  // Operation codes: 1 adds, 2 alters, 3 deletes, 4 queries. Any other code throws.
  switch (operacao) {
    case 1:
      return {QStringLiteral("ADICIONA"), QStringLiteral("ADICIONA DADOS")};
    case 2:
      return {QStringLiteral("ALTERA"), QStringLiteral("ALTERA DADOS")};
    case 3:
      return {QStringLiteral("EXCLUI"), QStringLiteral("EXCLUI DADOS")};
    case 4:
      return {QStringLiteral("CONSULTA"), QStringLiteral("CONSULTA DADOS")};
    default:
      throw fb::Error(QStringLiteral("código de operação não previsto: %1").arg(operacao));
  }
}

// Accepts operations 1 to 4. The level is looked up only to name the routine in the error, so a
// bad level passes unnoticed here when the operation is valid.
void ValidaOperacaoEdicao(const CatalogoLayout& c, int nivel, int operacao) {
  if (operacao < 1 || operacao > 4)
    throw fb::Error(QStringLiteral("ERRO void __fastcall ") + c.classe + QStringLiteral("::") +
                    nivelDe(c, nivel).editaDados +
                    QStringLiteral("( void ): valor do parâmetro operação (%1) não previsto").arg(operacao));
}

// Every line is followed by '\n', the last included: lines "A","B" give "A\nB\n".
QString ComandoCatalogo::texto() const {
  QString t;
  for (const QString& l : linhas) t += l + QLatin1Char('\n');
  return t;
}

// Lines are joined, the values put in as literals, then split again. A literal that itself holds a
// line break therefore yields extra lines.
QStringList ComandoCatalogo::comLiterais() const {
  return ComandoComLiterais(linhas.join(QLatin1Char('\n')), valores).split(QLatin1Char('\n'));
}

namespace {

// Turns panel text into the value sent for the column, by the column's type. Any type not listed
// goes as text.
QVariant valorDaColuna(const ColunaCatalogo& c, const QString& texto) {
  switch (c.tipo) {
    case TipoColunaCatalogo::Numero:
      return ValorNumero(texto);
    case TipoColunaCatalogo::Inteiro:
      return ValorInteiroLayout(texto, c.nome);
    case TipoColunaCatalogo::Data:
      return ValorData(texto);
    case TipoColunaCatalogo::Chave:
      return ValorChave(texto);
    default:
      return ValorTexto(texto);
  }
}

// Confirming accepts only 1 to 3. Query (4) has nothing to send, so it is refused here.
void validaCodigoConfirma(const CatalogoLayout& c, const NivelLayout& n, int operacao) {
  if (operacao < 1 || operacao > 3)
    throw fb::Error(QStringLiteral("ERRO ROTINA ") + c.janela + QStringLiteral("::") + n.botaoConfirma +
                    QStringLiteral("Click: conteúdo da variável da operação inválida: (%1)").arg(operacao));
}

}  // namespace

namespace {

// A field as the user knows it: the caption beside it, without its shortcut mark and trailing ':'.
QString nomeDoCampo(const ColunaCatalogo& coluna, const QString& legenda) {
  // Example: "&Código:" becomes "Código". A caption that trims away to nothing, such as " :: ",
  // falls back to the column's name.
  QString nome = legenda;
  nome.remove(QLatin1Char('&'));
  nome = nome.trimmed();
  while (nome.endsWith(QLatin1Char(':'))) nome = nome.chopped(1).trimmed();
  return nome.isEmpty() ? coluna.nome : nome;
}

// What a column's definition lets in: characters of a text, the bounds of a whole number, the
// digits before the comma of a fixed-point number (0: no bound known).
struct Medida {
  // Zero in any member means the definition gives no such bound.
  qsizetype caracteres = 0;
  qlonglong minimo = 0, maximo = 0;
  int digitosInteiros = 0;
};

// Examples: "VARCHAR(500)" gives 500 characters, and "NUMERIC(15,2)" gives 13 whole digits.
// "NUMERIC(9)" gives 9, since the missing scale reads as 0. DATE, an empty text or any type not
// matched leaves every bound at zero. The matching is case-sensitive and anchored at the start.
Medida medidaDe(const QString& tipo) {
  Medida m;
  static const QRegularExpression texto(QStringLiteral("^(?:VAR)?CHAR(?:ACTER)?(?:VARYING)?\\((\\d+)\\)"));
  static const QRegularExpression fixo(QStringLiteral("^(?:NUMERIC|DECIMAL)\\((\\d+)(?:,(\\d+))?\\)"));
  if (const auto t = texto.match(tipo); t.hasMatch()) {
    m.caracteres = t.captured(1).toLongLong();
  } else if (tipo.startsWith(QLatin1String("SMALLINT"))) {
    m.minimo = -32768;
    m.maximo = 32767;
  } else if (tipo.startsWith(QLatin1String("INTEGER")) || tipo == QLatin1String("INT")) {
    m.minimo = std::numeric_limits<int>::min();
    m.maximo = std::numeric_limits<int>::max();
  } else if (tipo.startsWith(QLatin1String("BIGINT"))) {
    m.minimo = std::numeric_limits<qlonglong>::min();
    m.maximo = std::numeric_limits<qlonglong>::max();
  } else if (const auto f = fixo.match(tipo); f.hasMatch()) {
    // A scale equal to or above the precision makes this zero or negative, and the later digit
    // check then does not apply.
    m.digitosInteiros = f.captured(1).toInt() - f.captured(2).toInt();
  }
  return m;
}

// Why a text cannot go into its column as typed; empty when it can (an empty text included).
QString recusaDoValor(const ColunaCatalogo& coluna, const QString& tipo, const QString& texto, const QString& nome) {
  // Converts first; a conversion failure is reported by the column's type. A value that converts
  // to null (empty text) is accepted here. Otherwise the length, the integer range and the whole
  // digits are checked in that order, and the first refusal is returned.
  const auto recusa = [&](const QString& porque) {
    return QStringLiteral("O campo %1 tem %2, %3. Nada foi gravado.").arg(nome, ValorCitado(texto), porque);
  };
  const Medida m = medidaDe(tipo);
  // A whole number past its column's range, above or below: the range is given.
  const auto foraDoIntervalo = [&](bool abaixo) {
    return recusa(QStringLiteral("que é ") + fb::beyondRange(abaixo, m.minimo, m.maximo));
  };
  QVariant valor;
  try {
    valor = valorDaColuna(coluna, texto);
  } catch (const std::exception& e) {
    switch (coluna.tipo) {
      case TipoColunaCatalogo::Inteiro: {
        QString digitos = Apara(texto);
        const bool negativo = digitos.startsWith(QLatin1Char('-'));
        if (negativo) digitos.remove(0, 1);
        // "-", "12a" or "1-2" are not integers. A run of digits only fails conversion when it is
        // too long for 64 bits, so it is reported as out of range when the column's range is
        // known, with the direction taken from the sign.
        if (digitos.isEmpty() || SomenteDigitos(digitos) != digitos)
          return recusa(QStringLiteral("que não é um número inteiro"));
        // Digits past what a 64-bit number holds.
        if (m.maximo != 0) return foraDoIntervalo(negativo);
        return recusa(QStringLiteral("que tem mais dígitos do que o campo comporta"));
      }
      case TipoColunaCatalogo::Numero:
        return recusa(QStringLiteral("que não é um número (algarismos, pontos de milhar e uma vírgula decimal, como "
                                     "1.234,56)"));
      case TipoColunaCatalogo::Data:
        return recusa(QStringLiteral("que não é uma data (dia/mês/ano, como 25/12/2019)"));
      default:
        return QStringLiteral("O campo %1: %2. Nada foi gravado.").arg(nome, fb::messageOf(e));
    }
  }
  // Whether an empty field is allowed is left to RecusaPainelCatalogo, which knows whether the
  // column is NOT NULL.
  if (valor.isNull()) return {};
  // The length is counted in characters of the text as typed, not of the converted value.
  if (m.caracteres > 0 && texto.size() > m.caracteres)
    return QStringLiteral("O campo %1 tem %2 caracteres, mais do que os %3 que cabem nele. Nada foi gravado.")
        .arg(nome, fb::thousands(texto.size()), fb::thousands(m.caracteres));
  if (coluna.tipo != TipoColunaCatalogo::Inteiro && coluna.tipo != TipoColunaCatalogo::Numero) return {};
  // The number as the statement sends it: digits, a point before the decimals, a leading minus.
  const QString numero = valor.toString();
  const qsizetype ponto = numero.indexOf(QLatin1Char('.'));
  QString inteiros = numero.left(ponto < 0 ? numero.size() : ponto);
  if (inteiros.startsWith(QLatin1Char('-'))) inteiros.remove(0, 1);
  while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0'))) inteiros.remove(0, 1);
  // An integer column accepts decimals that are all zeros ("12.00") and refuses "12.5". Then, for
  // example, 40000 in a SMALLINT is out of range, above it.
  if (m.maximo != 0) {
    const QString decimais = ponto < 0 ? QString() : numero.mid(ponto + 1);
    if (!decimais.isEmpty() && decimais.count(QLatin1Char('0')) != decimais.size())
      return recusa(QStringLiteral("que não é um número inteiro"));
    bool cabe = false;
    const qlonglong n = numero.left(ponto < 0 ? numero.size() : ponto).toLongLong(&cabe);
    if (!cabe || n < m.minimo || n > m.maximo) return foraDoIntervalo(numero.startsWith(QLatin1Char('-')));
  }
  // Example: in NUMERIC(5,2) only 3 digits fit before the comma, so "1234,5" is refused.
  if (m.digitosInteiros > 0 && inteiros.size() > m.digitosInteiros)
    return recusa(QStringLiteral("que tem mais dígitos do que o campo comporta (até %1 antes da vírgula)")
                      .arg(m.digitosInteiros));
  return {};
}

}  // namespace

// Checks each editable column in column order and returns the first refusal with that column's
// index. textos and legendas are read by column position, and a missing entry counts as empty. A
// table with no definition gives an empty hash, so each column gets a default ColunaDefinida.
RecusaCatalogo RecusaPainelCatalogo(const CatalogoLayout& cat, int nivel, const QStringList& textos,
                                    const QStringList& legendas) {
  const NivelLayout& n = nivelDe(cat, nivel);
  const DefinicaoTabela* def = DefinicaoDaTabela(n.tabela);
  QHash<QString, ColunaDefinida> definidas;
  if (def)
    for (const ColunaDefinida& c : ColunasDefinidas(*def)) definidas.insert(c.nome, c);
  for (size_t i = 0; i < n.colunas.size(); ++i) {
    const ColunaCatalogo& c = n.colunas[i];
    if (c.somenteExibe()) continue;
    const QString texto = textos.value(int(i));
    const QString nome = nomeDoCampo(c, legendas.value(int(i)));
    const ColunaDefinida definida = definidas.value(c.nome);
    QString mensagem = recusaDoValor(c, definida.tipo, texto, nome);
    // The NOT NULL check comes after recusaDoValor has passed, so it only catches a blank field. A
    // date column gets a message that shows the date format.
    if (mensagem.isEmpty() && definida.naoNulo && valorDaColuna(c, texto).isNull())
      mensagem = c.tipo == TipoColunaCatalogo::Data
                     ? QStringLiteral("Informe a data de ") + nome +
                           QStringLiteral(" (dd/mm/aaaa): ela é obrigatória. Nada foi gravado.")
                     : QStringLiteral("Informe ") + nome + QStringLiteral(": o campo é obrigatório. Nada foi gravado.");
    if (!mensagem.isEmpty()) return {int(i), mensagem};
  }
  return {};
}

// Column 0 stands for the key: an insert gives it the key itself, while an update leaves it out of
// SET and matches on CODIGO. An empty key is refused for every operation, an insert included, so
// the caller must fetch the new key first.
ComandoCatalogo ComandoOperacaoCatalogo(const CatalogoLayout& cat, int nivel, int operacao, const QString& chave,
                                        const QStringList& textos) {
  const NivelLayout& n = nivelDe(cat, nivel);
  validaCodigoConfirma(cat, n, operacao);
  if (chave.trimmed().isEmpty())
    throw fb::Error(QStringLiteral("nenhum registro foi carregado no painel: não há chave para esta operação"));
  const auto& cols = n.colunas;
  ComandoCatalogo c;
  if (operacao == 3) {
    c.linhas << QStringLiteral("DELETE FROM  ") + n.tabela << QStringLiteral("WHERE CODIGO = ?");
    c.valores << ValorChave(chave);
    return c;
  }
  if (operacao == 1) {
    QStringList nomes;
    QVariantList valores{ValorChave(chave)};
    for (size_t i = 0; i < cols.size(); ++i) {
      nomes << cols[i].nome;
      if (i > 0) valores << valorDaColuna(cols[i], textos.value(int(i)));
    }
    return ComandoInsercao(n.tabela, nomes, valores);
  }
  // Example: columns CODIGO, BLOCO, DESCRICAO give "UPDATE t", "SET", "BLOCO…= ?,", "DESCRICAO…=
  // ?", an empty line, then "WHERE CODIGO = ?". The values follow the same order, with the key
  // last.
  c.linhas << QStringLiteral("UPDATE ") + n.tabela << QStringLiteral("SET");
  for (size_t i = 1; i < cols.size(); ++i) {
    c.linhas << cols[i].nome.leftJustified(33) + QStringLiteral("= ?") + (i + 1 < cols.size() ? QStringLiteral(",") : QString());
    c.valores << valorDaColuna(cols[i], textos.value(int(i)));
  }
  c.linhas << QString() << QStringLiteral("WHERE CODIGO = ?");
  c.valores << ValorChave(chave);
  return c;
}

// Returns 1 when at least one row of the child table points at the key, and 0 when none does or
// the level has no child table. FIRST 1 stops the query at the first such row.
int TemRegSubord(TdmdbMovra& dm, const CatalogoLayout& c, int nivel, const QString& chave) {
  const NivelLayout& n = nivelDe(c, nivel);
  if (n.tabelaFilha.isEmpty()) return 0;
  const QVariant achado =
      dm.ConsultaValor(QStringLiteral("erro rotina TdmdbMovra::") + n.tabela + QStringLiteral("_TemRegSubord: \n"),
                       {QStringLiteral("SELECT FIRST 1 CODIGO FROM ") + n.tabelaFilha,
                        QStringLiteral("WHERE ") + n.colunaFilha + QStringLiteral(" = ?")},
                       {ValorChave(chave)});
  return achado.isNull() ? 0 : 1;
}

// Sends the panel's statement and returns true. A delete of a row that has child rows shows a
// message, sends nothing and returns false. Any failure, a bad operation code included, is
// rethrown naming the window and its confirm button.
bool ConfirmaOperacaoCatalogo(TdmdbMovra& dm, const CatalogoLayout& cat, int nivel, int operacao,
                              const QString& chaveCarregada, const QStringList& textos) {
  const NivelLayout& n = nivelDe(cat, nivel);
  try {
    validaCodigoConfirma(cat, n, operacao);
    // With an empty loaded key the child check is skipped, and ComandoOperacaoCatalogo then
    // refuses the operation for lack of a key.
    if (operacao == 3 && !chaveCarregada.trimmed().isEmpty()) {
      if (const int motivo = TemRegSubord(dm, cat, nivel, chaveCarregada)) {
        dialogos().mostraMensagem(QStringLiteral("registro não pode ser excluido por motivo %1").arg(motivo));
        return false;
      }
    }
    // An insert takes its new CODIGO from the table's generator before the statement is built.
    const QString chave = operacao == 1 ? QString::number(dm.PegaGenProcedure(n.tabela)) : chaveCarregada;
    const ComandoCatalogo c = ComandoOperacaoCatalogo(cat, nivel, operacao, chave, textos);
    dm.EnviaComandoDb(c.texto(), c.valores);
    return true;
  } catch (const std::exception& e) {
    throw fb::Error(QStringLiteral("ERRO ROTINA ") + cat.janela + QStringLiteral("::") + n.botaoConfirma +
                    QStringLiteral(": ") + fb::messageOf(e));
  }
}

// ---------------------------------------------------------------------------------------------
// The loaders.

FonteLinhas LinhasDoArquivo(const QString& caminho) {
  // Returns an empty function when the file cannot be opened, and callers test for that. The
  // reader is shared, so copies of the function continue from the same file position. Each line is
  // decoded with fb::decodeLine.
  auto leitor = std::make_shared<LeitorLinhas>();
  if (!leitor->abre(caminho)) return {};
  return [leitor, bytes = QByteArray()](QString& linha) mutable {
    if (!leitor->proxima(bytes)) return false;
    linha = fb::decodeLine(bytes);
    return true;
  };
}

// The list is captured by value with its own index, so each call yields the next line and false
// after the last.
FonteLinhas LinhasDoTexto(const QStringList& linhas) {
  return [linhas, i = qsizetype(0)](QString& linha) mutable {
    if (i >= linhas.size()) return false;
    linha = linhas[i++];
    return true;
  };
}

// The lines are joined by '\n' without a trailing one. A file that cannot be opened throws, naming
// its path.
QString TextoDoArquivoLayout(const QString& caminho) {
  const FonteLinhas fonte = LinhasDoArquivo(caminho);
  if (!fonte) throw fb::Error(QStringLiteral("arquivo [") + caminho + QStringLiteral("] não pode ser aberto"));
  QStringList linhas;
  for (QString l; fonte(l);) linhas << l;
  return linhas.join(QLatin1Char('\n'));
}

namespace {
// The statements EnviaComandoCarga sent and committed so far: the walk tells by it which of its
// lines stored a row (a heading, a line the user declined, stores none).
qint64 g_comandosDeCarga = 0;

// What the stop of a walk says of the lines before it: only those that stored a row count.
QString linhasGravadas(qint64 gravadas) {
  // Examples: 0 gives "nenhuma linha…", 1 gives the singular, and 1500 gives "1.500 linhas…" if
  // fb::thousands groups that way.
  if (gravadas == 0) return QStringLiteral("nenhuma linha foi gravada.");
  if (gravadas == 1) return QStringLiteral("1 linha anterior foi gravada.");
  return QStringLiteral("%1 linhas anteriores foram gravadas.").arg(fb::thousands(gravadas));
}
QString cargaInterrompida(qint64 numero, const QString& origem, qint64 gravadas) {
  return QStringLiteral("Carga interrompida na linha %1 %2; ").arg(numero).arg(origem) + linhasGravadas(gravadas);
}
}  // namespace

// Lines are numbered from 1, and the skipped first lines and blank lines are counted too, so the
// numbers in messages match the source. Returns false when trata stops the walk and true at the
// end of the source.
bool PercorreLinhasLayout(const FonteLinhas& fonte, const QString& origem, QChar separador, int minimo, int pular,
                          bool pulaVazias, const std::function<bool(const QStringList& campos)>& trata) {
  QString linha;
  QStringList campos;
  qint64 gravadas = 0;  // the lines that stored a row
  for (qint64 numero = 1; fonte(linha); ++numero) {
    if (numero <= pular) continue;
    if (pulaVazias && Apara(linha).isEmpty()) continue;
    Split(campos, linha, separador);
    // The field appended for a trailing separator counts toward minimo.
    if (linha.endsWith(separador)) campos << QString();
    // A short line stops the walk before trata sees it, and the message states how many earlier
    // lines stored a row.
    if (campos.size() < minimo)
      throw fb::Error(QStringLiteral("linha %1 %2 tem %3 campo(s); são necessários %4. ")
                          .arg(numero)
                          .arg(origem)
                          .arg(campos.size())
                          .arg(minimo) +
                      QStringLiteral("Carga interrompida; ") + linhasGravadas(gravadas));
    // A line counts as stored when the counter moved during its trata call. Several sends for one
    // line still count it once.
    const qint64 comandosAntes = g_comandosDeCarga;
    bool segue = false;
    try {
      // Failures are rethrown with the line number and the stored count. An ErroSinal keeps its
      // signal, so the program still ends.
      segue = trata(campos);
    } catch (const ErroSinal& e) {
      // The program ends (a signal closed a question of the line, or came meanwhile): said as such.
      throw ErroSinal(e.sinal(), cargaInterrompida(numero, origem, gravadas));
    } catch (const std::exception& e) {
      throw fb::Error(fb::messageOf(e) + QLatin1Char('\n') + cargaInterrompida(numero, origem, gravadas));
    }
    if (g_comandosDeCarga != comandosAntes) ++gravadas;
    if (!segue) return false;
  }
  return true;
}

// Example: table T with columns A and B gives "INSERT INTO T ( ", "A,", "B", ") VALUES (", "?,",
// "?", ")". valores are taken as given, with nothing checking that they match the columns in
// number.
ComandoCatalogo ComandoInsercao(const QString& tabela, const QStringList& colunas, const QVariantList& valores) {
  ComandoCatalogo c;
  c.linhas << QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ( ");
  const qsizetype n = colunas.size();
  for (qsizetype i = 0; i < n; ++i) c.linhas << colunas[i] + (i + 1 < n ? QStringLiteral(",") : QString());
  c.linhas << QStringLiteral(") VALUES (");
  for (qsizetype i = 0; i < n; ++i) c.linhas << QStringLiteral("?") + (i + 1 < n ? QStringLiteral(",") : QString());
  c.linhas << QStringLiteral(")");
  c.valores = valores;
  return c;
}

// The counter rises only after a successful send. On failure the statement is shown with its
// literals before the error is rethrown.
void EnviaComandoCarga(TdmdbMovra& dm, const ComandoCatalogo& c) {
  try {
    dm.EnviaComandoDb(c.texto(), c.valores);
    ++g_comandosDeCarga;
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n") + fb::messageOf(e);
    dialogos().mostraErroSql(mens, c.comLiterais());
    throw fb::Error(mens);
  }
}

// Blank text gives a null value. Example: " -42 " gives -42. A leading minus is allowed, then only
// digits. A number too large for 64 bits throws with the same message.
QVariant ValorInteiroLayout(const QString& texto, const QString& coluna) {
  const QString t = Apara(texto);
  if (t.isEmpty()) return {};
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok);
  const QString digitos = t.startsWith(QLatin1Char('-')) ? t.mid(1) : t;
  if (!ok || digitos.isEmpty() || SomenteDigitos(digitos) != digitos)
    throw fb::Error(QStringLiteral("o campo ") + coluna + QStringLiteral(" tem [") + texto +
                    QStringLiteral("], que não é um número inteiro"));
  return n;
}

// Fields are split on ';', no leading lines are skipped and blank lines are skipped. Declining the
// fields question stops the whole load. Declining the statement question stops it too, unless
// naoEncerra is set: then the line is not sent, but registra still runs with envia false.
bool CarregaLinhasLayout(TdmdbMovra& dm, const FonteLinhas& fonte, const QString& origem, const CargaLayout& carga) {
  ComandoCatalogo c;
  try {
    return PercorreLinhasLayout(fonte, origem, QLatin1Char(';'), carga.minimo, 0, true, [&](const QStringList& f) {
      c = {};
      if (carga.perguntaCampos && !PerguntaSimNao(carga.perguntaCampos(f))) return false;
      const QString chave = QString::number(dm.PegaGenProcedure(carga.tabela));
      QStringList nomes{QStringLiteral("CODIGO")};
      QVariantList valores{chave.toInt()};
      for (const ColunaCarga& col : carga.colunas) {
        nomes << col.nome;
        // A column with a negative campo takes its value from an empty text rather than from a
        // field.
        valores << col.valor(col.campo >= 0 ? f.value(col.campo) : QString());
      }
      c = ComandoInsercao(carga.tabela, nomes, valores);
      bool envia = true;
      if (carga.perguntaComando) {
        envia = PerguntaSimNao(c.comLiterais().join(QLatin1Char('\n')));
        if (!envia && !carga.naoEncerra) return false;
      }
      if (envia) EnviaComandoCarga(dm, c);
      if (carga.registra) carga.registra(chave, f, c, envia);
      // c is also cleared at the start of each line, so a failure before the statement is built
      // shows an empty statement.
      c = {};  // a failure of a later line shows no statement but its own
      return true;
    });
  } catch (const ErroSinal&) {
    throw;  // not the routine's failure: the program ends
  } catch (const std::exception& e) {
    // With no routine name the error passes on as PercorreLinhasLayout worded it. Otherwise the
    // routine's name is prefixed, and the statement is shown.
    if (carga.rotina.isEmpty()) throw;
    const QString mens = carga.rotina + fb::messageOf(e);
    dialogos().mostraErroSql(mens, c.comLiterais());
    throw fb::Error(mens);
  }
}

// ---------------------------------------------------------------------------------------------
// The CREATE TABLE text and the table list.

QStringList TextoCreateTable(const QString& prefixo, const QString& nome, fb::Query* campos) {
  // Gives "CREATE TABLE <prefixo><nome>", "(", one "NAME type" line per row with commas between,
  // and ")". A null or inactive query gives an empty column list. fetchAll runs before rowCount so
  // all rows count, and first() returns the query to its first row afterwards.
  QStringList linhas{QStringLiteral("CREATE TABLE ") + prefixo + nome, QStringLiteral("(")};
  if (campos && campos->active()) {
    campos->fetchAll();
    const int cNome = campos->fieldIndex(QStringLiteral("NOME")), cTipo = campos->fieldIndex(QStringLiteral("TIPO")),
              cTam = campos->fieldIndex(QStringLiteral("TAM")), cDec = campos->fieldIndex(QStringLiteral("DECIMAIS"));
    if (cNome < 0 || cTipo < 0 || cTam < 0 || cDec < 0)
      throw fb::Error(QStringLiteral("a consulta dos campos não traz NOME, TIPO, TAM e DECIMAIS"));
    const int n = campos->rowCount();
    for (int r = 0; r < n; ++r) {
      QString l = campos->text(r, cNome) + QLatin1Char(' ') +
                  TipoCampoFirebird(campos->value(r, cTipo).toInt(), campos->value(r, cTam).toInt(),
                                    campos->value(r, cDec).toInt());
      if (r + 1 < n) l += QLatin1Char(',');
      linhas << l;
    }
    campos->first();
  }
  linhas << QStringLiteral(")");
  return linhas;
}

// Keeps the order of PegaNomesTabelas and lists each table once, even when it matches several
// prefixes. The prefix match is case-sensitive.
QStringList TabelasComPrefixo(TdmdbMovra& dm, const QStringList& prefixos) {
  QStringList todas, escolhidas;
  dm.PegaNomesTabelas(todas);
  for (const QString& t : todas)
    for (const QString& p : prefixos)
      if (t.startsWith(p)) {
        escolhidas << t;
        break;
      }
  return escolhidas;
}

// The table must be in the list exactly, and the order must be an existing column. Only an
// import-filtered query needs an import code; otherwise codImporta is ignored.
DataSource* AbreTabelaDaLista(TdmdbMovra& dm, const QStringList& tabelas, const QString& tabela, bool porImportacao,
                              const QString& codImporta, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina TdmdbMovra::AbreConsultaTab: ");
  if (!tabelas.contains(tabela))
    throw fb::Error(prefixo + QStringLiteral("a tabela [") + tabela + QStringLiteral("] não está na lista de tabelas"));
  if (!ordem.isEmpty() && !ExisteCampo(dm.tr, tabela, ordem))
    throw fb::Error(prefixo + QStringLiteral("a tabela ") + tabela + QStringLiteral(" não tem a coluna [") + ordem +
                    QStringLiteral("]"));
  if (porImportacao && codImporta.trimmed().isEmpty())
    throw fb::Error(prefixo + QStringLiteral("nenhuma importação foi escolhida"));
  return porImportacao ? dm.AbreConsultaTab(codImporta, tabela, ordem) : dm.AbreConsultaTab(tabela, ordem);
}
