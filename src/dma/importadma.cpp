#include "dma/importadma.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTime>
#include <algorithm>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/errosarquivo.h"
#include "core/gravadorlinhas.h"
#include "core/importacoes.h"
#include "core/importador.h"
#include "core/literais.h"
#include "dma/consultasdma.h"
#include "dma/layoutsdma.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

const QString kCabecalho = QStringLiteral("DMA_111_IMPORTA");
const QString kNaoPrevisto = QStringLiteral("DMA_112_NAOPREVISTO");
const QStringList kColunasNaoPrevisto = {QStringLiteral("COD_DMAIMP"), QStringLiteral("TEXTO_LINHA")};

// The column of a field: text as the line has it (the driver's text column), the other
// conversions through the layout's own.
ColunaImportada coluna(const CampoDma& c, int campo) {
  if (c.conversao == ConversaoDma::Texto) return ColTexto(c.coluna, campo);
  return ColCalculada(c.coluna, [c, campo](LinhaLida& l) { return ConverteCampoDma(l.campos.value(campo), c); });
}

// The lines kept whole, counted by type: "6 (07: 1, 19: 1, X: 1)".
QString contagemPorTipo(const QMap<QString, qint64>& porTipo) {
  qint64 total = 0;
  QStringList partes;
  for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it) {
    total += it.value();
    partes << QStringLiteral("%1: %2").arg(it.key(), fb::thousands(it.value()));
  }
  return QStringLiteral("%1 (%2)").arg(fb::thousands(total), partes.join(QStringLiteral(", ")));
}

}  // namespace

int CriaRegistroImportaDma2(TdmdbMovra& dm, const QString& caminho) {
  // A file that cannot be read leaves no header row behind.
  if (QFile arquivo(caminho); !arquivo.open(QIODevice::ReadOnly))
    throw fb::Error(MensagemArquivoNaoAberto(caminho, arquivo.errorString()));
  const auto [pasta, nome] = PastaENomeDoArquivo(caminho);
  const QString sql = QStringLiteral(
      "INSERT INTO DMA_111_IMPORTA ( CODIGO, DATA_IMP, HORA_IMP, DESCRICAO, DIR_ARQUIVO, NOME_ARQUIVO, CONTROLE ) "
      "VALUES ( ?, ?, ?, ?, ?, ?, 0 )");
  const int codigo = dm.PegaGenProcedure(kCabecalho);
  const QTime agora = QTime::currentTime();
  const QVariantList valores = {codigo,
                                QDate::currentDate(),
                                QTime(agora.hour(), agora.minute(), agora.second()),
                                QStringLiteral("ARQUIVO DMA IMPORTADO"),
                                ValorTexto(pasta),
                                ValorTexto(nome)};
  EnviaCabecalhoImportacao(dm, sql, valores, 4, 5);
  return codigo;
}

namespace {

// The line without the end-of-file mark (Ctrl-Z) some programs leave after the last line.
void tiraFimDeArquivo(QString& texto) {
  while (!texto.isEmpty() && texto.back() == QChar(0x1A)) texto.chop(1);
}

}  // namespace

bool DivideLinhaDma(LinhaLida& l, const ContagemArquivoDma* arquivo, qsizetype* fimDoRegistro) {
  tiraFimDeArquivo(l.texto);
  bool branca = true;
  // NUL bytes and a CR are no blanks: the driver refuses the line that holds them.
  for (QChar c : l.texto)
    if (c.unicode() > 32 || c.unicode() == 0 || c.unicode() == '\r') {
      branca = false;
      break;
    }
  if (branca) return false;
  const QString tipo = TipoRegistroDma(l.texto);
  l.campos.resize(0);
  l.campos << QString() << tipo;
  // Where each field starts in the line (the type at its start): a message names a character of
  // a field by its column.
  l.inicios.resize(0);
  l.inicios << -1;
  if (fimDoRegistro) *fimDoRegistro = l.texto.size();
  if (const LayoutDma* layout = LayoutDoTipoDma(tipo))
    l.campos << CamposLinhaDma(l.texto, *layout, l.emUtf8, &l.inicios, arquivo, fimDoRegistro).mid(1);
  else l.inicios << 0;
  return true;
}

void AnotaLinhaDma(ContagemArquivoDma& arquivo, qint64 numero, const QByteArray& bytes) {
  // A NUL byte or a CR inside a line refuses it: it tells nothing of the others.
  if (bytes.contains('\0') || bytes.contains('\r')) return;
  fb::Utf8Kind tipo;
  QString texto = fb::decodeLine(bytes, &tipo);
  if (tipo == fb::Utf8Kind::Invalid) return;
  tiraFimDeArquivo(texto);
  arquivo.Anota(texto, numero);
}

namespace {

// The advice of a refusal of a line right either way, in the window: its question.
QString comoEscolherNaJanela() {
  return QStringLiteral("importe-o de novo e responda, quando a importação perguntar, se as suas colunas contam "
                        "caracteres ou bytes");
}

// Hands contagem the lines of the first reading of a DMA file when the file is UTF-8 (emUtf8).
std::function<void(qint64, const QByteArray&)> contaNaLeituraPrevia(ContagemArquivoDma& contagem,
                                                                    const std::function<bool()>& emUtf8) {
  return [&contagem, emUtf8](qint64 numero, const QByteArray& bytes) {
    if (emUtf8()) AnotaLinhaDma(contagem, numero, bytes);
  };
}

}  // namespace

std::optional<ContagemArquivoDma> ContagemDoArquivoDma(const QString& caminho) {
  ContagemArquivoDma contagem;
  LeituraPrevia previa;
  previa.porLinha = contaNaLeituraPrevia(contagem, [&previa] { return previa.emUtf8; });
  LePreviamente(caminho, false, previa);
  if (!previa.emUtf8) return std::nullopt;
  return contagem;
}

void RemoveImportacoesSemLinhasDma(TdmdbMovra& dm) {
  // Only an import that never completed and holds no row of any table: one that a kill stopped
  // before its end, in a version that committed the header row apart.
  QStringList condicoes;
  for (const QString& t : TabelasImportacaoDma())
    condicoes << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 R WHERE R.COD_DMAIMP = A.CODIGO)").arg(t);
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM DMA_111_IMPORTA A WHERE A.CONTROLE = 0 AND ") +
                    condicoes.join(QStringLiteral(" AND ")));
}

const std::vector<RegistroImportado>& RegistrosDma() {
  static const std::vector<RegistroImportado> registros = [] {
    std::vector<RegistroImportado> r;
    for (const LayoutDma& l : LayoutsDma()) {
      RegistroImportado reg;
      reg.codigo = l.tipo;
      reg.tabela = l.tabela;
      for (size_t i = 0; i < l.campos.size(); ++i) reg.colunas.push_back(coluna(l.campos[i], int(i) + 1));
      r.push_back(std::move(reg));
    }
    return r;
  }();
  return registros;
}

void ImportadorDma::Importa(const QString& caminho) {
  CodImporta.clear();
  cc_linha = 0;
  RegistrosGravados = 0;
  Completa = false;
  MensagemFinal.clear();
  Relatorio.clear();
  ImportadorArquivo importador(dm_, QStringLiteral("TFrDmaBahia::ImportaArquivoDma"), QStringLiteral("COD_DMAIMP"),
                               RegistrosDma());
  // What the lines show of the file as a whole: text past a record's last field (not stored,
  // named at the end), by type with the first lines, and the type of the last record.
  QMap<QString, qint64> alemDoLeiaute;
  QList<qint64> primeirasAlem;
  QString ultimoTipo;
  qint64 ultimaLinha = 0;
  // How a file of UTF-8 counts its columns is told by its lines (or, where they do not, by the
  // user's answer), before the first is cut.
  ContagemArquivoDma contagem;
  if (ContagemEscolhida) contagem.Escolhe(*ContagemEscolhida);
  contagem.ComoEscolher(ComoEscolherContagem.isEmpty() ? comoEscolherNaJanela() : ComoEscolherContagem);
  importador.preLeitura = contaNaLeituraPrevia(contagem, [&importador] { return importador.EmUtf8(); });
  importador.divide = [&](LinhaLida& l) {
    qsizetype fimDoRegistro = 0;
    if (!DivideLinhaDma(l, importador.EmUtf8() ? &contagem : nullptr, &fimDoRegistro)) return false;
    // A line of a type without layout is kept whole: text pasted into it in UTF-8 (a line of
    // Windows-1252 otherwise) has no columns to be cut at, and is kept as it was written.
    if (!l.emUtf8 && !LayoutDoTipoDma(l.campos[1])) {
      if (const QString lida = LinhaComTrechosUtf8(l.texto); lida != l.texto) {
        l.texto = lida;
        l.utf8EmParte = true;
      }
    }
    ultimoTipo = l.campos[1];
    ultimaLinha = l.numero;
    if (TextoAlemDoRegistroDma(l.texto, fimDoRegistro)) {
      ++alemDoLeiaute[ultimoTipo];
      if (primeirasAlem.size() < 5) primeirasAlem << l.numero;
    }
    return true;
  };
  importador.tipoArquivo = QStringLiteral("DMA");
  // A DMA file opens with a record of a type the layouts know (the master record, 00).
  importador.reconhece = [](const LinhaLida& l) { return LayoutDoTipoDma(l.campos.value(1)) != nullptr; };
  importador.umaTransacao = true;
  // A DMA is imported once, whatever its folder: the check, and the removal of what an import of
  // an earlier version left, run under the database's import lock.
  importador.arquivoPeloNome = true;
  importador.verifica = [this, &caminho] {
    const QString nome = QFileInfo(caminho).fileName();
    const ImportacaoAnterior anterior = ImportacaoDmaAnterior(dm_, nome);
    if (const QString recusa = RecusaDmaJaImportada(anterior, nome); !recusa.isEmpty()) throw ImportacaoRecusada(recusa);
    RemoveImportacaoIncompletaDma(dm_, anterior);
    RemoveImportacoesSemLinhasDma(dm_);
  };
  importador.cabecalho = kCabecalho;
  // A line of a type without layout is kept whole.
  importador.naoPrevisto = [](LinhaLida& l, GravadorLinhas& g) {
    g.Insere(g.Tabela(kNaoPrevisto, kColunasNaoPrevisto), {l.codImporta, ValorTexto(l.texto)}, l.numero);
  };
  static_cast<AndamentoImportacao&>(importador) = *this;
  importador.aoTerminar = [this, &importador](qint64 lidas, const std::vector<QVariant>&) {
    cc_linha = lidas;
    RegistrosGravados = importador.RegistrosGravados();
  };
  // The header row is in the import's one transaction: a refused file, or one whose import was
  // killed, leaves none.
  int codigo = 0;
  importador.Importa(caminho, [&]() -> QVariant {
    codigo = CriaRegistroImportaDma2(dm_, caminho);
    return codigo;
  });
  CodImporta = QString::number(codigo);
  Completa = importador.Completa();
  MensagemFinal = MensagemFimImportacao(importador);
  QStringList partes;
  if (!importador.Relatorio().isEmpty()) partes << importador.Relatorio();
  QMap<QString, qint64> naoPrevistas;
  for (auto it = importador.NaoPrevistas().cbegin(); it != importador.NaoPrevistas().cend(); ++it)
    naoPrevistas.insert(it.key(), it.value());
  if (!naoPrevistas.isEmpty())
    partes << QStringLiteral("Linhas de tipos sem leiaute próprio, guardadas inteiras em DMA_112_NAOPREVISTO: ") +
                  contagemPorTipo(naoPrevistas) + QLatin1Char('.');
  if (!alemDoLeiaute.isEmpty()) {
    QStringList numeros;
    for (qint64 n : primeirasAlem) numeros << QString::number(n);
    qint64 total = 0;
    for (qint64 n : alemDoLeiaute) total += n;
    partes << QStringLiteral("Linhas com texto depois do último campo do seu tipo, que não foi gravado (uma quebra de "
                             "linha perdida junta duas linhas assim): %1, %2 %3%4.")
                  .arg(contagemPorTipo(alemDoLeiaute),
                       numeros.size() == 1 ? QStringLiteral("na linha") : QStringLiteral("nas linhas"),
                       numeros.join(QStringLiteral(", ")), total > numeros.size() ? QStringLiteral("…") : QString());
  }
  if (ultimoTipo != QLatin1String("99"))
    partes << QStringLiteral("O último registro do arquivo (linha %1) é do tipo %2, e não o de encerramento (tipo 99): o "
                             "arquivo pode ter sido cortado.")
                  .arg(ultimaLinha)
                  .arg(ultimoTipo);
  Relatorio = partes.join(QLatin1Char('\n'));
}
