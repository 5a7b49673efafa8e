#include "core/importador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <algorithm>
#include <limits>

#include "core/causafalha.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/errosarquivo.h"
#include "core/gravadorlinhas.h"
#include "core/importacoes.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/travaimportacao.h"
#include "fb/text1252.h"

ColunaImportada ColTexto(const QString& coluna, int campo) { return {coluna, Origem::Texto, campo, -1, {}}; }
ColunaImportada ColNumero(const QString& coluna, int campo) { return {coluna, Origem::Numero, campo, -1, {}}; }
ColunaImportada ColLinha(const QString& coluna) { return {coluna, Origem::Linha, 0, -1, {}}; }
ColunaImportada ColVinculo(const QString& coluna, int vinculo) { return {coluna, Origem::Vinculo, 0, vinculo, {}}; }
ColunaImportada ColCalculada(const QString& coluna, std::function<QVariant(LinhaLida&)> calcula) {
  return {coluna, Origem::Calculado, 0, -1, std::move(calcula)};
}

ImportadorArquivo::ImportadorArquivo(TdmdbMovra& dm, QString rotina, QString colunaImportacao,
                                     std::vector<RegistroImportado> registros, int vinculos)
    : dm_(dm),
      rotina_(std::move(rotina)),
      colunaImportacao_(std::move(colunaImportacao)),
      registros_(std::move(registros)),
      nVinculos_(vinculos) {
  std::function<void(RegistroImportado&)> minimos = [&minimos](RegistroImportado& r) {
    for (RegistroImportado& f : r.formas) minimos(f);
    if (r.camposMinimos > 0) return;
    for (const ColunaImportada& c : r.colunas)
      if (c.origem == Origem::Texto || c.origem == Origem::Numero) r.camposMinimos = std::max(r.camposMinimos, c.campo);
  };
  for (RegistroImportado& r : registros_) minimos(r);
  std::function<void(const RegistroImportado&)> maior = [&](const RegistroImportado& r) {
    maisCampos_ = std::max(maisCampos_, r.camposMinimos);
    for (const RegistroImportado& f : r.formas) maior(f);
  };
  for (const RegistroImportado& r : registros_) maior(r);
}

ImportadorArquivo::~ImportadorArquivo() = default;

bool FalhaJaMostrada(const std::exception& e) { return dynamic_cast<const ErroImportacao*>(&e) != nullptr; }

qint64 ImportadorArquivo::UltimaLinhaGravada() const { return gravador_ ? gravador_->UltimaLinhaGravada() : 0; }
qint64 ImportadorArquivo::RegistrosGravados() const { return gravador_ ? gravador_->Total() : 0; }

bool CampoDeAlgarismos(const LinhaLida& l, int campo, int tamanho) {
  if (campo >= l.campos.size()) return false;
  const QString& c = l.campos[campo];
  if (c.size() != tamanho) return false;
  for (QChar ch : c)
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
  return true;
}

QString TrechoDaLinha(const QString& texto) {
  constexpr qsizetype kMaximo = 1000;
  if (texto.size() <= kMaximo) return texto;
  return texto.left(kMaximo) + QStringLiteral("… (a linha tem %1; só os primeiros %2 são mostrados)")
                                   .arg(fb::characters(texto.size()), fb::thousands(kMaximo));
}

namespace {

// Every line of a message at most as long as TrechoDaLinha shows it.
QString encurtaLinhas(const QString& texto) {
  QStringList linhas = texto.split(QLatin1Char('\n'));
  for (QString& l : linhas) l = TrechoDaLinha(l);
  return linhas.join(QLatin1Char('\n'));
}

}  // namespace

namespace {

// The header row of the import running was deleted by another program.
class CabecalhoExcluido : public fb::Error {
 public:
  using fb::Error::Error;
};

}  // namespace

void ImportadorArquivo::paraSemCabecalho(const QVariant& codImporta) {
  gravador_->Descarta();
  QString motivo = QStringLiteral("o registro de cabeçalho desta importação (código %1, na tabela %2) foi excluído por "
                                  "outro programa enquanto ela gravava as linhas do arquivo.")
                       .arg(codImporta.toString(), cabecalho);
  // Without it no list shows the rows and no deletion finds them: they go, as its deletion wanted.
  try {
    for (const QString& t : gravador_->TabelasComColuna(colunaImportacao_))
      ExecutaComando(dm_.tr, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, colunaImportacao_), {codImporta});
    dm_.tr.commitRetaining();
    linhasExcluidas_ = true;
    motivo += QStringLiteral(" Sem ele, as linhas não pertencem a nenhuma importação: as que ela já tinha gravado foram "
                             "excluídas também, e o arquivo não fica importado.");
  } catch (const std::exception& e) {
    try {
      dm_.tr.rollbackRetaining();
    } catch (...) {
    }
    motivo += QStringLiteral(" As linhas que ela já tinha gravado ficam sem cabeçalho (%1 = %2) e não puderam ser "
                             "excluídas: %3")
                  .arg(colunaImportacao_, codImporta.toString(), fb::messageOf(e));
  }
  falha(QString(), motivo, {});
}

void ImportadorArquivo::falha(const QString& registro, const QString& motivo, const QStringList& comando,
                              bool arquivoRecusado) {
  completa_ = false;
  // The import is over: what stays of it is committed, and another program may start its own
  // while the user reads why this one stopped.
  if (trava_) trava_->Libera();
  if (aoContar) aoContar(linha_);
  if (aoTerminar) aoTerminar(linha_, vinculos_);
  // Commits fall between lines: every line before the last one committed has all its rows.
  // Once every line was read, the stop is the import's end, and no line is to blame.
  const qint64 gravada = umaTransacao || linhasExcluidas_
                             ? 0
                             : std::max<qint64>(0, std::min(UltimaLinhaGravada(), todasLidas_ ? linha_ : linha_ - 1));
  QString resultado;
  // The lines after the last one committed (a signal, a failed commit, a lost connection take
  // back every line since that commit) are named as not stored, never as "the lines before".
  if (gravada > 0 && gravada + 1 >= linha_)
    resultado = QStringLiteral("as linhas anteriores foram gravadas (última linha gravada: %1).").arg(gravada);
  else if (gravada > 0)
    resultado = QStringLiteral("as linhas até a %1 foram gravadas (última linha gravada: %1), e as linhas de %2 a %3 "
                               "não foram gravadas.")
                    .arg(gravada)
                    .arg(gravada + 1)
                    .arg(linha_);
  else if (cabecalhoNaOperacao_ || umaTransacao || linhasExcluidas_)
    resultado = QStringLiteral("nada deste arquivo foi gravado, e a importação não fica registrada.");
  else resultado = QStringLiteral("nenhuma linha do arquivo foi gravada.");
  const QString onde = arquivoRecusado && gravada == 0
                           ? QStringLiteral("Arquivo recusado")
                           : todasLidas_ ? QStringLiteral("Importação interrompida ao fim do arquivo (linha %1)").arg(linha_)
                                         : QStringLiteral("Importação interrompida na linha %1").arg(linha_);
  const QString mens = QStringLiteral("erro rotina %1%2: %3\n%4; %5")
                           .arg(rotina_, registro, encurtaLinhas(motivo), onde, resultado) +
                       (notaFalha.isEmpty() || gravada == 0 ? QString() : QStringLiteral("\n") + notaFalha);
  QStringList linhas;
  for (const QString& c : comando) linhas << TrechoDaLinha(c);
  dialogos().mostraErroSql(mens, linhas);
  throw ErroImportacao(mens);
}

namespace {

// The encoding of the lines the reader hands out (see ArquivoEmUtf8); lidas ends at the line read
// last, the one that failed when a read error throws. crSozinho, when given, tells whether the
// file's lines end in a lone CR (more lines end so than in LF or CR LF): only then does a lone CR
// end a line in the passes after it.
bool decideUtf8(LeitorLinhas& leitor, bool ateRegistro9999, qint64& lidas, bool* crSozinho = nullptr) {
  qint64 emUtf8 = 0, invalidas = 0;
  bool bom = false;
  QByteArray bytes;
  lidas = 0;
  while (++lidas, leitor.proxima(bytes)) {
    // A byte-order mark says UTF-8 by itself.
    if (lidas == 1 && bytes.startsWith("\xEF\xBB\xBF")) {
      bom = true;
      if (!crSozinho) break;
    }
    if (!bom) {
      // A line whose sequences are Windows-1252 text counts for Windows-1252.
      switch (fb::utf8KindIn1252(bytes.constData(), bytes.size())) {
        case fb::Utf8Kind::Ascii:
          break;
        case fb::Utf8Kind::Multibyte:
          ++emUtf8;
          break;
        case fb::Utf8Kind::Invalid:
          ++invalidas;
          break;
      }
    }
    if (ateRegistro9999 && bytes.startsWith("|9999|")) break;
  }
  if (crSozinho) *crSozinho = leitor.finsCr() > leitor.finsLf();
  return bom || emUtf8 > invalidas;
}

// The first NUL or CR of a line's text (-1 when none): bytes a text line does not hold. A CR is
// inside the line here, since a CR that ends lines never reaches the line's text.
qsizetype controleNaLinha(const QString& texto) {
  const QChar* d = texto.constData();
  for (qsizetype i = 0, n = texto.size(); i < n; ++i)
    if (d[i].unicode() == 0 || d[i].unicode() == '\r') return i;
  return -1;
}

// Whether a line holds control characters that no text line has (a binary file's: compressed,
// UTF-16, an image), tabs and the end-of-file mark aside.
bool temControle(const QString& texto) {
  for (QChar c : texto)
    if (c.unicode() < 32 && c.unicode() != '\t' && c.unicode() != 0x1A) return true;
  return false;
}

}  // namespace

bool ArquivoEmUtf8(const QString& caminho, bool ateRegistro9999) {
  LeitorLinhas leitor;
  if (!leitor.abre(caminho)) return false;
  qint64 lidas = 0;
  return decideUtf8(leitor, ateRegistro9999, lidas);
}

namespace {

// The first reading of the file (see LeituraPrevia), the file opened by abre at every pass.
void lePreviamente(const std::function<void(LeitorLinhas&)>& abre, bool ateRegistro9999, qint64& lidas,
                   LeituraPrevia& p) {
  {
    LeitorLinhas leitor;
    abre(leitor);
    p.emUtf8 = decideUtf8(leitor, ateRegistro9999, lidas, &p.crSozinho);
  }
  if (!p.porLinha) return;
  // The lines again, ended and numbered as the import ends and numbers them: a lone CR inside a
  // line of a file whose lines end in LF leaves it one line.
  LeitorLinhas leitor;
  abre(leitor);
  leitor.crSozinhoTerminaLinha(p.crSozinho);
  QByteArray bytes;
  lidas = 0;
  while (++lidas, leitor.proxima(bytes)) {
    if (lidas == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    p.porLinha(lidas, bytes);
  }
}

}  // namespace

void LePreviamente(const QString& caminho, bool ateRegistro9999, LeituraPrevia& p) {
  qint64 lidas = 0;
  lePreviamente(
      [&caminho](LeitorLinhas& l) {
        if (!l.abre(caminho)) throw fb::Error(l.erro());
      },
      ateRegistro9999, lidas, p);
}

namespace {

// A count of lines with the numbers of the first ones: "4 (linhas 1, 3, 4…)", "1 (linha 2)", or
// the count alone when none is noted. The count is written with thousands dots; the line numbers,
// which the user looks up, as they are.
QString contagemComLinhas(qint64 n, const QList<qint64>& primeiras) {
  QString r = fb::thousands(n);
  if (primeiras.isEmpty()) return r;
  QStringList numeros;
  for (qint64 l : primeiras) numeros << QString::number(l);
  return r + QStringLiteral(" (%1 %2%3)")
                 .arg(primeiras.size() == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"),
                      numeros.join(QStringLiteral(", ")), n > primeiras.size() ? QStringLiteral("…") : QString());
}

// "M510: 1; c155: 2" in the order of the codes; at most a few dozen named. A code with lines
// noted names its first ones: "\"X\" (sem '|' no início): 2 (linhas 4, 9)".
QString porCodigo(const QHash<QString, qint64>& contagem, const QHash<QString, QList<qint64>>& linhas = {}) {
  QStringList codigos = contagem.keys();
  std::sort(codigos.begin(), codigos.end());
  QStringList partes;
  constexpr int kMaximo = 40;
  for (const QString& c : codigos) {
    if (partes.size() == kMaximo) {
      partes << QStringLiteral("e mais %1 código(s)").arg(fb::thousands(codigos.size() - kMaximo));
      break;
    }
    const qint64 n = contagem.value(c);
    partes << QStringLiteral("%1: %2").arg(c, contagemComLinhas(n, linhas.value(c)));
  }
  return partes.join(QStringLiteral("; "));
}

qint64 soma(const QHash<QString, qint64>& contagem) {
  qint64 n = 0;
  for (qint64 v : contagem) n += v;
  return n;
}

// The code of a line that does not start with '|', as the end remarks name it: the text before
// its first '|' or, when only blanks come before it, the code after it.
QString codigoSemBarra(const QString& texto) {
  const QStringView linha(texto);  // read in place: the line may be of any length
  const qsizetype barra = linha.indexOf(QLatin1Char('|'));
  const QStringView antes = (barra < 0 ? linha : linha.left(barra)).trimmed();
  if (antes.isEmpty() && barra >= 0) {
    const qsizetype fim = texto.indexOf(QLatin1Char('|'), barra + 1);
    const QString codigo = texto.mid(barra, fim < 0 ? 21 : std::min<qsizetype>(fim - barra + 1, 21));
    return QStringLiteral("\"%1\" (com brancos antes do primeiro '|')").arg(fb::visible(codigo));
  }
  return QStringLiteral("\"%1\" (sem '|' no início)").arg(fb::visible(antes.left(20)));
}

// A register code as the end remarks count and name it: a field in the code's place longer than
// any code (a line of any length with no '|' in it after the first) by its first 20 characters and
// its length, so that the remarks stay short.
QString codigoNoRelatorio(const QString& codigo) {
  constexpr qsizetype kMaximo = 20;
  // A character a message cannot show (a control byte before the code) by its mark.
  if (codigo.size() <= kMaximo) return fb::visible(codigo);
  return QStringLiteral("%1… (%2)").arg(fb::visible(QStringView(codigo).left(kMaximo)), fb::characters(codigo.size()));
}

// The start of a line as a message quotes it: control characters (a binary file's) as '.'.
QString inicioDaLinha(const QString& texto) {
  QString r = texto.left(80);
  for (QChar& c : r)
    if (c.unicode() < 32 || c.unicode() == 127 || (c.unicode() >= 0x80 && c.unicode() < 0xA0) || c.isSurrogate())
      c = QLatin1Char('.');
  return QStringLiteral("\"%1\"%2").arg(r, texto.size() > 80 ? QStringLiteral("…") : QString());
}

bool linhaEmBranco(const QByteArray& bytes) {
  for (char c : bytes)
    if (c != ' ' && c != '\t' && c != '\x1A') return false;
  return true;
}

}  // namespace

void ImportadorArquivo::montaRelatorio(bool fimDoArquivo) {
  QStringList partes;
  if (!divide && !fimDoArquivo)
    partes << QStringLiteral("O arquivo terminou na linha %1 antes do seu registro |9999|: a importação está incompleta.")
                  .arg(linha_);
  if (!ignoradas_.isEmpty())
    partes << QStringLiteral("Linhas não gravadas (registros que o sistema não guarda ou linhas que não são de "
                             "registro): %1 (%2).")
                  .arg(fb::thousands(soma(ignoradas_)), porCodigo(ignoradas_, linhasSemBarra_));
  if (linhasUtf8_ > 0)
    partes << QStringLiteral("Linhas escritas em UTF-8 num arquivo em Windows-1252%1 (texto colado de outro programa, "
                             "por exemplo), lidas em UTF-8 e gravadas como foram escritas: %2.")
                  .arg(utf8EmCampos_ ? QStringLiteral(", inteiras ou em algum campo") : QString(),
                       contagemComLinhas(linhasUtf8_, primeirasUtf8_));
  if (!divide && !naoPrevistas_.isEmpty())
    partes << QStringLiteral("Linhas de registros não previstos, guardadas como não previstas: %1 (%2).")
                  .arg(fb::thousands(soma(naoPrevistas_)), porCodigo(naoPrevistas_));
  if (!divide && fimDoArquivo) {
    bool ok = false;
    const QString informado = totalInformado_.toString();
    const qint64 total = QStringView(informado).trimmed().toLongLong(&ok);
    if (!ok)
      partes << QStringLiteral("O registro |9999| não informa o total de linhas do arquivo (lidas: %1).")
                    .arg(fb::thousands(linhasAte9999_));
    else if (total != linhasAte9999_)
      partes << QStringLiteral("O registro |9999| informa %1 linhas; o arquivo tem %2 até ele%3.")
                    .arg(fb::thousands(total), fb::thousands(linhasAte9999_),
                         brancasAte9999_ > 0
                             ? QStringLiteral(" (sem contar %1 linha(s) em branco)").arg(fb::thousands(brancasAte9999_))
                             : QString());
    if (brancasAte9999_ > 0 && (!ok || total == linhasAte9999_))
      partes << QStringLiteral("O arquivo tem %1 linha(s) em branco até o registro |9999|; elas não contam como linhas "
                               "do arquivo.")
                    .arg(fb::thousands(brancasAte9999_));
    if (!contagemInformada_.isEmpty()) {
      QSet<QString> codigos;
      for (auto it = contagemInformada_.cbegin(); it != contagemInformada_.cend(); ++it) codigos.insert(it.key());
      for (auto it = contagemLida_.cbegin(); it != contagemLida_.cend(); ++it) codigos.insert(it.key());
      QStringList lista(codigos.begin(), codigos.end());
      std::sort(lista.begin(), lista.end());
      QStringList diferentes, semContagem;
      for (const QString& c : lista) {
        const qint64 informada = contagemInformada_.value(c), lida = contagemLida_.value(c);
        if (informada == lida) continue;
        if (!contagemInformada_.contains(c)) semContagem << QStringLiteral("%1 (%2)").arg(c, fb::thousands(lida));
        else
          diferentes << QStringLiteral("%1: informadas %2, lidas %3").arg(c, fb::thousands(informada), fb::thousands(lida));
      }
      if (!diferentes.isEmpty())
        partes << QStringLiteral("Registros cuja contagem no bloco 9 (|9900|) difere das linhas lidas: %1.")
                      .arg(diferentes.join(QStringLiteral("; ")));
      if (!semContagem.isEmpty())
        partes << QStringLiteral("Registros lidos que nenhuma linha |9900| conta: %1.")
                      .arg(semContagem.join(QStringLiteral("; ")));
    }
  }
  relatorio_ = partes.join(QStringLiteral("\n"));
}

void ImportadorArquivo::Importa(const QString& caminho, const QVariant& codImporta) {
  cabecalhoNaOperacao_ = false;
  executa(caminho, [&codImporta] { return codImporta; });
}

void ImportadorArquivo::Importa(const QString& caminho, const std::function<QVariant()>& criaCabecalho) {
  cabecalhoNaOperacao_ = true;
  executa(caminho, criaCabecalho);
}

void ImportadorArquivo::executa(const QString& caminho, const std::function<QVariant()>& criaCabecalho) {
  linha_ = 0;
  completa_ = false;
  relatorio_.clear();
  linhasAte9999_ = 0;
  brancasAte9999_ = 0;
  brancas_ = 0;
  totalInformado_ = QVariant();
  contagemInformada_.clear();
  contagemLida_.clear();
  ignoradas_.clear();
  naoPrevistas_.clear();
  linhasSemBarra_.clear();
  linhasUtf8_ = 0;
  utf8EmCampos_ = false;
  primeirasUtf8_.clear();
  gravador_.reset();
  linhasExcluidas_ = false;
  todasLidas_ = false;
  // The links exist from the start: a stop in the first pass hands aoTerminar links that are empty.
  vinculos_.assign(size_t(std::max(nVinculos_, 0)), QVariant());
  const auto abre = [&caminho](LeitorLinhas& l) {
    if (!l.abre(caminho)) throw fb::Error(l.erro());
  };
  LeitorLinhas leitor;
  abre(leitor);
  if (mostraArquivo) MostraArquivoImportado(caminho);
  // One import at a time in the database, from before the module's check of a file imported
  // before until the import ends: two programs never both find a file new, and never write at
  // once (the engine's processes would pass the same pages back and forth through the disk).
  TravaImportacao trava(dm_);
  TrabalhoNoBanco eu;
  eu.tipo = tipoArquivo;
  eu.cabecalho = cabecalho;
  eu.caminho = QFileInfo(caminho).absoluteFilePath();
  eu.processo = QCoreApplication::applicationPid();
  TomaParaImportar(trava, eu, arquivoPeloNome, aoAguardar, aoDesistir);
  trava_ = &trava;
  struct Solta {
    TravaImportacao*& trava;
    ~Solta() { trava = nullptr; }
  } solta{trava_};
  if (verifica) verifica();
  // The first pass decides the encoding (and gives the module the lines it asks for); a read error
  // there stops the import as one in the second.
  {
    LeituraPrevia previa;
    // The module reads the lines knowing the file's encoding (EmUtf8).
    if (preLeitura)
      previa.porLinha = [this, &previa](qint64 numero, const QByteArray& bytes) {
        utf8_ = previa.emUtf8;
        preLeitura(numero, bytes);
      };
    try {
      lePreviamente(abre, !divide, linha_, previa);
      utf8_ = previa.emUtf8;
      leitor.crSozinhoTerminaLinha(previa.crSozinho);
    } catch (const std::exception& e) {
      falha(QString(), fb::messageOf(e), {});
    }
    linha_ = 0;
  }
  // The header row is written in the import's own unit: committed with the first lines stored.
  OperacaoBanco operacao(dm_);
  try {
    const QVariant codImporta = criaCabecalho();
    eu.codigo = codImporta.toString();
    trava.Atualiza(eu);  // the programs kept waiting, and a deletion, know which import this is
    if (notaFalha.isEmpty() && cabecalhoNaOperacao_)
      notaFalha = NotaImportacaoParcial(codImporta.toString(), recusaRepetido, QFileInfo(caminho).fileName());
    importa(leitor, codImporta);
  } catch (...) {
    if (cabecalhoNaOperacao_ && (umaTransacao || linhasExcluidas_ || UltimaLinhaGravada() == 0) && aoDesfazerCabecalho)
      aoDesfazerCabecalho();
    throw;
  }
  operacao.Confirma();
}

namespace {

// Where field campo starts in the line's text (its index), or -1 when the line has no such field:
// after campo '|' in a line cut at them, where a module that cuts its own lines put it.
qsizetype inicioDoCampo(const LinhaLida& l, int campo, bool cortadaPeloModulo) {
  if (campo < 0 || campo >= l.campos.size()) return -1;
  if (cortadaPeloModulo) return campo < l.inicios.size() ? l.inicios[campo] : -1;
  qsizetype p = 0;
  for (int k = 0; k < campo; ++k) p += l.campos[k].size() + 1;
  return p;
}

// A field's value as a message quotes it, with the characters a message cannot show (a control
// byte, U+FEFF) as marks, named by their codes and columns of the line as a NUL byte and a CR are
// (but the one at column nomeado, which the message names already).
QString citaCampo(const LinhaLida& l, int campo, bool cortadaPeloModulo, qsizetype nomeado = -1) {
  const QString valor = l.campos.value(campo);
  const qsizetype inicio = inicioDoCampo(l, campo, cortadaPeloModulo);
  return ValorCitado(valor) + (inicio < 0 ? QString() : fb::invisibleInLine(valor, inicio + 1, nomeado));
}

// A value refused by its column, as a message tells it: "coluna UF (campo 7): <why>: "BAX"", the
// field and the value as the line has them when the column is one of the register's fields. A text
// without a Windows-1252 form is refused for the character that cannot be stored, named with its
// column of the line; in a file of Windows-1252, not for Windows-1252 text beside it in a field
// read as UTF-8 (fb::unstorableAt).
QString recusaDaColuna(const ErroLinha& e, const RegistroImportado* registro, const LinhaLida& l, bool arquivo1252,
                       bool cortadaPeloModulo) {
  // The register's column that reads field campo, if any.
  const auto colunaDoCampo = [registro](int campo) -> const ColunaImportada* {
    if (registro)
      for (const ColunaImportada& c : registro->colunas)
        if (c.campo == campo && (c.origem == Origem::Texto || c.origem == Origem::Numero)) return &c;
    return nullptr;
  };
  if (registro && e.tabela() == registro->tabela)
    for (const ColunaImportada& c : registro->colunas)
      if (c.coluna == e.coluna() && (c.origem == Origem::Texto || c.origem == Origem::Numero)) {
        const QString cabeca = QStringLiteral("coluna %1 (campo %2): ").arg(c.coluna, QString::number(c.campo));
        if (e.citaValor()) return cabeca + e.motivo() + QStringLiteral(": ") + citaCampo(l, c.campo, cortadaPeloModulo);
        const QString valor = l.campos.value(c.campo);
        const qsizetype i = fb::unstorableAt(valor, arquivo1252);
        if (i < 0) return cabeca + e.motivo();
        const qsizetype inicio = inicioDoCampo(l, c.campo, cortadaPeloModulo);
        const qsizetype coluna = inicio < 0 ? -1 : inicio + i + 1;
        return cabeca + fb::unstorableReason(valor, i) +
               (coluna < 0 ? QString() : QStringLiteral(" (na coluna %1 da linha)").arg(coluna)) +
               QStringLiteral(": ") + citaCampo(l, c.campo, cortadaPeloModulo, coluna);
      }
  // A row that holds the whole line (its raw row), refused for a character without a
  // Windows-1252 form (which a line of UTF-8 may hold): the character is named by its field, as
  // the user looks for it, and its place in the line.
  const qsizetype i = fb::unstorableAt(l.texto, arquivo1252);
  if (i >= 0) {
    const int campo = cortadaPeloModulo ? -1 : int(QStringView(l.texto).left(i).count(QLatin1Char('|')));
    const QString motivo =
        fb::unstorableReason(l.texto, i) + QStringLiteral(" (na coluna %1 da linha)").arg(i + 1);
    if (campo < 1 || campo >= l.campos.size()) return motivo;
    const ColunaImportada* c = colunaDoCampo(campo);
    return (c ? QStringLiteral("coluna %1 (campo %2): ").arg(c->coluna, QString::number(campo))
              : QStringLiteral("campo %1: ").arg(campo)) +
           motivo + QStringLiteral(": ") + citaCampo(l, campo, cortadaPeloModulo, i + 1);
  }
  // Another column of that row (the register's code, too long with a control byte before it): the
  // characters of its value that a message cannot show are named by their columns, its value being
  // the line's field that holds the same text.
  if (e.citaValor() && !e.coluna().isEmpty() && !cortadaPeloModulo)
    for (int campo = 1; campo < l.campos.size(); ++campo)
      if (l.campos[campo] == e.valor())
        return QStringLiteral("coluna %1: %2: ").arg(e.coluna(), e.motivo()) + citaCampo(l, campo, cortadaPeloModulo);
  return e.text();
}

}  // namespace

void ImportadorArquivo::importa(LeitorLinhas& leitor, const QVariant& codImporta) {
  gravador_ = std::make_unique<GravadorLinhas>(dm_, umaTransacao ? std::numeric_limits<int>::max()
                                                                   : linhasPorConfirmacao);
  GravadorLinhas& gravador = *gravador_;
  // Before every commit, and before the import is marked complete, its header row must still be
  // there: a program that deleted it (a tool, a program that does not take the import lock) would
  // otherwise leave rows that belong to no import, and an import told "ok" that is in no list.
  // Kept in one transaction, the header row is seen by no other program until the end.
  const bool vigiaCabecalho = !cabecalho.isEmpty() && !umaTransacao;
  if (vigiaCabecalho) {
    ValidaNomeSql(cabecalho);
    auto consulta = std::make_shared<fb::Statement>(dm_.db, dm_.tr);
    gravador.antesDeConfirmar = [this, consulta, codImporta] {
      if (!consulta->prepared()) consulta->prepare(QStringLiteral("SELECT CODIGO FROM %1 WHERE CODIGO = ?").arg(cabecalho));
      consulta->bindAll({codImporta});
      consulta->execute();
      if (consulta->value(0).isNull()) throw CabecalhoExcluido(cabecalho);
    };
  }
  // What is stored goes in now; in one transaction, nothing of it does.
  auto guardaOAnterior = [&]() -> QString {
    try {
      if (umaTransacao) gravador.Descarta();
      else gravador.Confirma();
    } catch (const CabecalhoExcluido&) {
      paraSemCabecalho(codImporta);
    } catch (const std::exception& c) {
      return QStringLiteral("\n") + fb::messageOf(c);
    }
    return QString();
  };
  // A failure that is not the line's (a signal, a full disk, a connection shut down or lost)
  // stops the import as a kill would: what was committed stands, the rest goes back, and the
  // message says what happened, without calling the line refused.
  auto paraSeNaoForDaLinha = [&](const std::exception& e) {
    const QString banco = dm_.db.name();
    if (CausaDaFalha(e, banco).isEmpty()) return;
    gravador.Descarta();
    falha(QString(), TextoDaFalha(e, banco), {});
  };
  // Dispatch by register code; each table's INSERT is prepared when its first line comes. A
  // register with forms has an entry per form, after its own.
  struct Entrada {
    const RegistroImportado* reg;
    int preparado = -1;
    int primeiraForma = -1;
    qint64 lidas = 0;
  };
  std::vector<Entrada> entradas;
  QHash<QString, size_t> despacho;
  for (const RegistroImportado& r : registros_) {
    despacho.insert(r.codigo, entradas.size());
    entradas.push_back({&r});
    if (!r.formas.empty()) {
      entradas.back().primeiraForma = int(entradas.size());
      for (const RegistroImportado& f : r.formas) entradas.push_back({&f});
    }
  }
  QHash<QString, qint64> outrasLidas;  // lines of codes the list does not hold

  std::vector<QVariant>& vinculos = vinculos_;
  LinhaLida l;
  l.codImporta = codImporta;
  l.vinculos = &vinculos;

  QElapsedTimer relogio;
  relogio.start();
  QByteArray bytes;
  // A line as a message shows it: a NUL byte or a CR inside it shows as [NUL] or [CR], where the
  // message names its column.
  const auto textoMostrado = [](const QString& texto) {
    QString r = texto;
    if (controleNaLinha(r) >= 0) r.replace(QChar(0), QLatin1String("[NUL]")).replace(QChar('\r'), QLatin1String("[CR]"));
    return r;
  };
  QVariantList valores;
  bool fimDoArquivo = false;
  const RegistroImportado* atual = nullptr;
  // A file of a known kind opens with its 0000 line; the line in hand is that first line.
  bool aVerificar = !tipoArquivo.isEmpty();
  bool primeira = false;
  struct NaoEhDoTipo {};
  bool semBarraAntes = false;  // lines without '|' were skipped before the first register line
  auto pareceOutro = [&](const QString& detalhe) {
    const QString qual = semBarraAntes ? QStringLiteral("primeira linha que começa com '|'") : QStringLiteral("primeira linha");
    const QString motivo =
        divide ? QStringLiteral("o arquivo não é um arquivo de %1: sua primeira linha (linha %2) não é um registro de um "
                                "tipo que um arquivo de %1 tenha.")
                     .arg(tipoArquivo)
                     .arg(linha_)
               : QStringLiteral("o arquivo não parece ser um arquivo de %1: sua %2 (linha %3) não é um registro 0000 "
                                "que esta importação aceite.")
                     .arg(tipoArquivo, qual)
                     .arg(linha_);
    return motivo +
           QStringLiteral("\nInício da linha %1: %2").arg(linha_).arg(inicioDaLinha(textoMostrado(l.texto))) +
           (detalhe.isEmpty() ? QString() : QStringLiteral("\n") + detalhe);
  };
  const auto recusaControle = [&](qsizetype i) {
    if (l.texto.at(i).unicode() == 0)
      throw fb::Error(QStringLiteral("a linha %1 do arquivo tem um byte nulo (código 0) na coluna %2: um arquivo de "
                                     "texto não tem esse byte, e o arquivo pode ter sido danificado (por exemplo, "
                                     "zerado por uma queda do sistema).")
                          .arg(linha_)
                          .arg(i + 1));
    throw fb::Error(QStringLiteral("a linha %1 do arquivo tem um CR (retorno de carro, código 13) na coluna %2, "
                                   "dentro da linha: as linhas deste arquivo terminam em LF ou CR LF, e um CR no meio "
                                   "de uma linha corta o seu valor.")
                        .arg(linha_)
                        .arg(i + 1));
  };
  qint64 guardadas = 0;  // lines stored through the register list
  // Whether some of the line's text was read as UTF-8 in a file of Windows-1252: the end remarks
  // name it once its text is stored (not a line the import does not keep).
  bool utf8NaLinha = false;
  const auto contaUtf8 = [this, &utf8NaLinha](const LinhaLida& lida) {
    if (!utf8NaLinha) return;
    utf8NaLinha = false;
    ++linhasUtf8_;
    if (!lida.emUtf8) utf8EmCampos_ = true;
    if (primeirasUtf8_.size() < kLinhasNomeadas) primeirasUtf8_ << linha_;
  };
  QString inicio;        // the start of the first line that holds anything
  qint64 linhaInicio = 0;
  for (;;) {
    try {
      if (!leitor.proxima(bytes)) break;
    } catch (const std::exception& e) {
      ++linha_;
      falha(QString(), fb::messageOf(e) + guardaOAnterior(), {});
    }
    ++linha_;
    if (aoContar && relogio.elapsed() >= 100) {
      aoContar(linha_);
      relogio.restart();
    }
    // |9999| closes the file: what follows (a validator's signature) is counted, never stored.
    if (fimDoArquivo) continue;
    l.numero = linha_;
    atual = nullptr;
    primeira = false;
    // A byte-order mark before the first line is no part of it.
    if (linha_ == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    try {
      // The whole line is read in the file's encoding or refused. In a file of Windows-1252, each
      // field of a '|'-delimited line (a line the module splits itself: the whole line) that is
      // valid UTF-8 with characters of more than one byte (text pasted from another program) is
      // read as UTF-8, as it was written, and named in the end remarks: read byte by byte it would
      // be stored garbled. But Windows-1252 text that happens to form such sequences (É® = C9 AE
      // reads ɮ, a character Windows-1252 lacks) is read as the file is. A plain ASCII line costs
      // no more than its one scan.
      fb::Utf8Kind tipo;
      bool lidaEmUtf8 = false;  // some of its text was read as UTF-8
      l.texto = utf8_    ? fb::decodeLine(bytes, &tipo)
                : divide ? fb::decodeLineIn1252(bytes, &tipo)
                         : fb::decodeFields(bytes, '|', &tipo, &lidaEmUtf8);
      l.emUtf8 = tipo == fb::Utf8Kind::Multibyte;
      // Named in the end remarks once the line's text is stored.
      utf8NaLinha = (l.emUtf8 || lidaEmUtf8) && !utf8_;
      // In a file of UTF-8, a line that is not UTF-8 is refused (its text, read as Windows-1252, is
      // as near as it can be shown).
      if (utf8_ && tipo == fb::Utf8Kind::Invalid) {
        throw fb::Error(QStringLiteral("a linha %1 do arquivo não pode ser lida em UTF-8, a codificação do arquivo: "
                                       "tem bytes que não formam caracteres UTF-8.")
                            .arg(linha_));
      }
      // NUL bytes (a file zeroed by a crash) and a CR inside a line are no text: the line is refused
      // (the first line of a file of a known kind is checked first for the kind: a UTF-16 file has
      // NUL bytes too).
      const qsizetype controle = controleNaLinha(l.texto);
      if (controle >= 0 && !aVerificar) recusaControle(controle);
      // A blank line holds no record (a module that splits its own lines says which are blank).
      l.utf8EmParte = false;
      if (divide ? !divide(l) : linhaEmBranco(bytes)) {
        ++brancas_;
        if (divide) gravador.FimDaLinha(linha_);
        continue;
      }
      if (l.utf8EmParte && !utf8_) utf8NaLinha = true;
      if (linhaInicio == 0) {
        linhaInicio = linha_;
        inicio = inicioDaLinha(textoMostrado(l.texto));
      }
      if (aVerificar) {
        // A '|'-delimited file opens with its 0000 line: lines without '|' before it (a note of
        // the program that wrote the file) are skipped and named like any such line, but a line
        // of a binary file (compressed, UTF-16) says at once that this is no file of the kind.
        if (!divide && !bytes.startsWith('|')) {
          if (temControle(l.texto)) throw NaoEhDoTipo{};
          semBarraAntes = true;
        } else {
          primeira = true;
          aVerificar = false;
          if (!divide && !l.texto.startsWith(QLatin1String("|0000|"))) throw NaoEhDoTipo{};
          // A file the module splits itself opens with a record it knows.
          if (divide && reconhece && !reconhece(l)) throw NaoEhDoTipo{};
        }
      }
      if (controle >= 0) recusaControle(controle);
      if (!divide) {
        // A line that does not start with '|' holds no register: skipped, and named at the end.
        if (!bytes.startsWith('|')) {
          const QString codigo = codigoSemBarra(l.texto);
          ++ignoradas_[codigo];
          QList<qint64>& linhas = linhasSemBarra_[codigo];
          if (linhas.size() < kLinhasNomeadas) linhas << linha_;
          gravador.FimDaLinha(linha_);
          continue;
        }
        // A register line ends with '|' (blanks after it aside): one that does not was cut.
        qsizetype fim = bytes.size();
        while (fim > 1 && (bytes.at(fim - 1) == ' ' || bytes.at(fim - 1) == '\t')) --fim;
        if (fim < 2 || bytes.at(fim - 1) != '|')
          throw fb::Error(QStringLiteral("a linha %1 do arquivo não termina com '|': um valor foi cortado por uma "
                                         "quebra de linha, ou o arquivo foi cortado no meio da linha.")
                              .arg(linha_));
        // A line of far more fields than any register has (a run of '|' of megabytes) is refused
        // by counting them, before it is cut: its fields would cost many times the line's memory.
        if (bytes.size() > kCamposPorLinha) {
          const qint64 campos = std::count(bytes.cbegin(), bytes.cend(), '|') - 1;
          if (campos > kCamposPorLinha)
            throw fb::Error(QStringLiteral("a linha %1 do arquivo tem %2 campos (separados por '|'), muito mais do "
                                           "que um registro tem (o registro de mais campos que esta importação "
                                           "guarda tem %3): não é uma linha de registro, e o arquivo pode estar "
                                           "danificado.")
                                .arg(QString::number(linha_), fb::thousands(campos), fb::thousands(maisCampos_)));
        }
        Split(l.campos, l.texto, QLatin1Char('|'));
        if (primeira && reconhece && !reconhece(l)) throw NaoEhDoTipo{};
      }
      const QString& codigo = l.campos[1];
      auto it = despacho.find(codigo);
      if (!divide) {
        if (codigo == QLatin1String("9999")) {
          fimDoArquivo = true;
          totalInformado_ = l.campos.value(2);
          linhasAte9999_ = linha_ - brancas_;
          brancasAte9999_ = brancas_;
        } else if (codigo == QLatin1String("9900")) {
          contagemInformada_[codigoNoRelatorio(l.campos.value(2))] +=
              QStringView(l.campos.value(3)).trimmed().toLongLong();
        }
      }
      if (it == despacho.end()) {
        const QString lido = codigoNoRelatorio(codigo);
        if (!divide) ++outrasLidas[lido];
        if (porLinha) porLinha(l, gravador);
        if (naoPrevisto) {
          naoPrevisto(l, gravador);
          ++naoPrevistas_[lido];
        } else if (!divide && !fimDoArquivo) {
          ++ignoradas_[lido];  // |9999| itself is the file's end, stored or not
        }
        if (porLinha || naoPrevisto) contaUtf8(l);
        gravador.FimDaLinha(linha_);
        continue;
      }
      Entrada* entrada = &entradas[*it];
      ++entrada->lidas;
      if (entrada->reg->forma) {
        const int f = entrada->reg->forma(l);
        if (f < 0 || size_t(f) >= entrada->reg->formas.size())
          throw fb::Error(QStringLiteral("forma %1 do registro %2 não prevista").arg(f).arg(entrada->reg->codigo));
        entrada = &entradas[size_t(entrada->primeiraForma + f)];
      }
      const RegistroImportado& reg = *entrada->reg;
      atual = &reg;
      // A line may lack its last field (it is then NULL); lacking more, it cannot be stored.
      if (l.campos.size() < reg.camposMinimos) {
        const QString resto = guardaOAnterior();
        const QString motivo = QStringLiteral("a linha %1 do arquivo tem %2 campo(s); o registro %3 tem %4 campos.")
                                   .arg(QString::number(linha_), fb::thousands(l.campos.size() - 1), reg.codigo,
                                        fb::thousands(reg.camposMinimos));
        falha(reg.codigo, (primeira && !reconhece ? pareceOutro(motivo) : motivo) + resto, {textoMostrado(l.texto)});
      }
      for (int v : reg.limpaVinculos) vinculos[size_t(v)] = QVariant();
      if (reg.antes) reg.antes(l);
      if (entrada->preparado < 0) {
        QStringList colunas = {colunaImportacao_};
        for (const ColunaImportada& c : reg.colunas) colunas << c.coluna;
        entrada->preparado = gravador.Tabela(reg.tabela, colunas);
      }
      valores.resize(0);  // keeps its room for the next line
      valores << codImporta;
      for (const ColunaImportada& c : reg.colunas) {
        switch (c.origem) {
          case Origem::Texto:
            valores << ValorTexto(l.campos.value(c.campo));
            break;
          case Origem::Numero:
            try {
              valores << ValorNumero(l.campos.value(c.campo));
            } catch (const fb::Error& e) {
              // The value is quoted last: the characters it holds that a message cannot show follow.
              const qsizetype inicio = inicioDoCampo(l, c.campo, bool(divide));
              throw fb::Error(QStringLiteral("coluna %1 (campo %2): %3").arg(c.coluna).arg(c.campo).arg(e.text()) +
                              (inicio < 0 ? QString() : fb::invisibleInLine(l.campos.value(c.campo), inicio + 1)));
            }
            break;
          case Origem::Linha:
            valores << QVariant(linha_);
            break;
          case Origem::Vinculo:
            valores << vinculos[size_t(c.vinculo)];
            break;
          case Origem::Calculado:
            valores << c.calcula(l);
            break;
        }
      }
      // The line's values are read and its parent found: only now does anything of it go out.
      if (porLinha) porLinha(l, gravador);
      const int chave = gravador.Insere(entrada->preparado, valores, linha_);
      ++guardadas;
      contaUtf8(l);
      if (reg.guardaChave >= 0) vinculos[size_t(reg.guardaChave)] = chave;
      if (reg.depois) reg.depois(l, gravador);
      gravador.FimDaLinha(linha_);
    } catch (const ErroImportacao&) {
      throw;
    } catch (const NaoEhDoTipo&) {
      const QString resto = guardaOAnterior();
      falha(QString(), pareceOutro(QString()) + resto, {textoMostrado(l.texto)}, true);
    } catch (const CabecalhoExcluido&) {
      paraSemCabecalho(codImporta);
    } catch (const ErroConfirmacao& e) {
      paraSeNaoForDaLinha(e);
      // The commit after this line failed: what was pending is lost, the rest stays.
      falha(atual ? atual->codigo : QString(), e.text(), {});
    } catch (const ErroLinha& e) {
      paraSeNaoForDaLinha(e);
      // The line takes back what it had sent; the lines before it stay. A value of the line that
      // its column refused is named by the column and its field, and quoted as the file has it.
      QString motivo = e.coluna().isEmpty()
                           ? QStringLiteral("linha %1 do arquivo recusada pelo banco de dados.\n").arg(linha_) + e.text()
                           : QStringLiteral("linha %1 do arquivo recusada: ").arg(linha_) +
                                 recusaDaColuna(e, atual, l, !utf8_, bool(divide));
      // A first line the module recognised is its own kind's, refused for its values.
      if (primeira && !reconhece) motivo = pareceOutro(motivo);
      const QString desfeita = gravador.DesfazLinha();
      if (!desfeita.isEmpty()) motivo += QStringLiteral("\n") + desfeita;
      motivo += guardaOAnterior();
      falha(atual ? atual->codigo : QString(), motivo, e.comando(), primeira);
    } catch (const fb::Error& e) {
      paraSeNaoForDaLinha(e);
      // A value refused before it was sent (not a number, a text without Windows-1252 form, a
      // line cut short), or a module hook's refusal: the rows before the line are kept.
      QString motivo = QStringLiteral("linha %1 do arquivo recusada: ").arg(linha_) + e.text();
      // A first line the module recognised is its own kind's, refused for its values.
      if (primeira && !reconhece) motivo = pareceOutro(motivo);
      const QString desfeita = gravador.DesfazLinha();
      if (!desfeita.isEmpty()) motivo += QStringLiteral("\n") + desfeita;
      motivo += guardaOAnterior();
      falha(atual ? atual->codigo : QString(), motivo, {textoMostrado(l.texto)}, primeira);
    }
  }
  // A file of a known kind that holds no line the import stores is not of that kind.
  if (!tipoArquivo.isEmpty() && guardadas == 0) {
    QString motivo = QStringLiteral("o arquivo não é um arquivo de %1: ").arg(tipoArquivo);
    if (linha_ == 0) motivo += QStringLiteral("está vazio.");
    else if (linhaInicio == 0) motivo += QStringLiteral("só tem linhas em branco.");
    else {
      QStringList codigos;
      for (const RegistroImportado& r : registros_) codigos << r.codigo;
      motivo += QStringLiteral("nenhuma das suas %1 linhas é de um dos tipos de registro que esta importação guarda "
                               "(%2).\nInício da linha %3: %4")
                    .arg(fb::thousands(linha_), codigos.join(QStringLiteral(", ")), QString::number(linhaInicio), inicio);
    }
    falha(QString(), motivo + guardaOAnterior(), {}, true);
  }
  // The counts of the codes the list holds join those of the others.
  contagemLida_ = outrasLidas;
  for (const Entrada& e : entradas)
    if (e.lidas > 0) contagemLida_[e.reg->codigo] += e.lidas;
  montaRelatorio(fimDoArquivo);
  completa_ = divide ? true : fimDoArquivo;
  todasLidas_ = true;
  try {
    // The import is marked complete in the commit of its last line.
    if (completa_ && !cabecalho.isEmpty()) {
      ValidaNomeSql(cabecalho);
      try {
        gravador.Executa(QStringLiteral("UPDATE %1 SET CONTROLE = 1 WHERE CODIGO = ?").arg(cabecalho), {codImporta});
      } catch (const fb::Error& e) {
        // Another program is deleting (or changing) the header row at this very moment.
        constexpr long kIscLockConflict = 335544345L, kIscUpdateConflict = 335544451L, kIscDeadlock = 335544336L;
        if (!e.has(kIscLockConflict) && !e.has(kIscUpdateConflict) && !e.has(kIscDeadlock)) throw;
        throw fb::Error(QStringLiteral("o registro de cabeçalho desta importação (código %1, na tabela %2) está sendo "
                                       "excluído ou alterado por outro programa neste momento, e a importação não pôde "
                                       "ser marcada como completa: ela fica incompleta.\n%3")
                            .arg(codImporta.toString(), cabecalho, e.text()),
                        e);
      }
    }
    // Once marked, the header row is held until the commit: a deletion committed before the mark
    // left nothing to mark, and is found here; one tried after it waits for this commit.
    if (vigiaCabecalho) gravador.antesDeConfirmar();
    gravador.FimDaLinha(linha_);
    gravador.Confirma();
  } catch (const CabecalhoExcluido&) {
    paraSemCabecalho(codImporta);
  } catch (const std::exception& e) {
    paraSeNaoForDaLinha(e);
    QString motivo = fb::messageOf(e);
    if (!dynamic_cast<const ErroConfirmacao*>(&e)) motivo += guardaOAnterior();
    falha(QString(), motivo, {});
  }
  if (aoContar) aoContar(linha_);
  if (aoTerminar) aoTerminar(linha_, vinculos_);
}

QString MensagemFimImportacao(const ImportadorArquivo& importador) {
  const QString relatorio = importador.Relatorio();
  if (importador.Completa())
    return QStringLiteral("ok. Arquivo lido.") + (relatorio.isEmpty() ? QString() : QStringLiteral("\n\n") + relatorio);
  return QStringLiteral("Importação incompleta.\n") + relatorio + QStringLiteral("\n") +
         (importador.notaFalha.isEmpty()
              ? QStringLiteral("As linhas lidas ficam gravadas, e a lista de importações mostra a importação como "
                               "incompleta.")
              : importador.notaFalha);
}

std::pair<QString, QString> PastaENomeDoArquivo(const QString& caminho) {
  // A path given from the current folder ("e.txt") keeps the folder it names.
  const QString inteiro = QFileInfo(caminho).isRelative() ? QFileInfo(caminho).absoluteFilePath() : caminho;
  const qsizetype corte = std::max(inteiro.lastIndexOf(QLatin1Char('/')), inteiro.lastIndexOf(QLatin1Char(':')));
  return {inteiro.left(corte + 1), inteiro.mid(corte + 1)};
}

void MostraArquivoImportado(const QString& caminho) {
  const auto [pasta, nome] = PastaENomeDoArquivo(caminho);
  dialogos().mostraMensagem(pasta + QLatin1Char('\n') + nome);
}

int GravaCabecalhoImportacao(TdmdbMovra& dm, const QString& tabela, const QString& caminho, bool mostraArquivo,
                             const QStringList& colunasExtras, const QVariantList& valoresExtras) {
  // A file that cannot be read leaves no header row behind.
  if (QFile arquivo(caminho); !arquivo.open(QIODevice::ReadOnly))
    throw fb::Error(MensagemArquivoNaoAberto(caminho, arquivo.errorString()));
  if (mostraArquivo) MostraArquivoImportado(caminho);
  const auto [pasta, nome] = PastaENomeDoArquivo(caminho);
  ValidaNomeSql(tabela);
  for (const QString& c : colunasExtras) ValidaNomeSql(c);
  const QStringList colunas = QStringList{QStringLiteral("CODIGO"), QStringLiteral("ARQUIVO_DIR"),
                                          QStringLiteral("ARQUIVO_NOME"), QStringLiteral("CONTROLE")} +
                              colunasExtras;
  const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                          .arg(tabela, colunas.join(QStringLiteral(", ")),
                               QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  const int chave = dm.PegaGenProcedure(tabela);
  const QVariantList valores = QVariantList{chave, ValorTexto(pasta), ValorTexto(nome), 0} + valoresExtras;
  EnviaCabecalhoImportacao(dm, sql, valores, 1, 2);
  return chave;
}

namespace {
// Why a folder or a file name too long for the header row's column is refused, and what to do.
QString caminhoLongo(bool pasta, qsizetype tamanho, qsizetype limite, const QString& valor) {
  return (pasta ? QStringLiteral("o caminho da pasta do arquivo tem %1 caracteres, mais do que os %2 que a importação "
                                 "guarda: copie o arquivo para uma pasta de caminho mais curto e importe-o de lá.\n"
                                 "Pasta: %3")
                : QStringLiteral("o nome do arquivo tem %1 caracteres, mais do que os %2 que a importação guarda: "
                                 "dê ao arquivo um nome mais curto e importe-o de novo.\nNome: %3"))
      .arg(fb::thousands(tamanho), fb::thousands(limite), valor);
}
}  // namespace

QString RecusaCaminhoDoCabecalho(TdmdbMovra& dm, const QString& tabela, const QString& colunaPasta,
                                 const QString& colunaNome, const QString& caminho) {
  const auto [pasta, nome] = PastaENomeDoArquivo(caminho);
  const struct {
    bool pasta;
    const QString& coluna;
    const QString& valor;
  } partes[] = {{true, colunaPasta, pasta}, {false, colunaNome, nome}};
  for (const auto& [ehPasta, coluna, valor] : partes) {
    const QVariant limite = dm.ConsultaValor(
        QStringLiteral("erro rotina RecusaCaminhoDoCabecalho: \n"),
        {QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH"),
         QStringLiteral("FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"),
         QStringLiteral("WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?")},
        {tabela, coluna});
    if (limite.isNull()) continue;  // no text column: the header row's statement decides
    // As the statement takes it: blanks past the column are dropped.
    const qsizetype n = limite.toLongLong();
    qsizetype fim = valor.size();
    while (fim > n && valor.at(fim - 1) == QLatin1Char(' ')) --fim;
    if (fim > n) return caminhoLongo(ehPasta, valor.size(), n, valor);
  }
  return {};
}

void EnviaCabecalhoImportacao(TdmdbMovra& dm, const QString& sql, const QVariantList& valores, int parametroPasta,
                              int parametroNome) {
  const QString rotina = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n");
  QString mens;
  try {
    ExecutaComando(dm.tr, sql, valores);
    dm.ConfirmaTransacao();
    return;
  } catch (const fb::ValueError& e) {
    // A folder or a name longer than its column: the path is to blame, and the message says so.
    const bool pasta = e.parameter() == parametroPasta, nome = e.parameter() == parametroNome;
    if (e.problem() == fb::ValueError::Problem::TooLong && (pasta || nome))
      mens = caminhoLongo(pasta, e.length(), e.limit(), valores.value(e.parameter()).toString());
    else mens = rotina + e.text();
  } catch (const std::exception& e) {
    mens = dm.MensagemDeFalha(rotina, e);
  }
  dialogos().mostraErroSql(mens, ComandoComLiterais(sql, valores).split(QLatin1Char('\n')));
  throw fb::Error(mens);
}
