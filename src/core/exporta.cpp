#include "core/exporta.h"

#include <QFile>
#include <cmath>

#include "core/dialogos.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

const QString kFimLinha = QStringLiteral("\r\n");
// Rows written between two calls that let the windows repaint.
constexpr int kLinhasEntreRepinturas = 500;

// The file's bytes for a text; a character without a Windows-1252 form stops the export
// instead of being replaced.
QByteArray bytesDoArquivo(const QString& texto, const QString& arquivo) {
  try {
    return fb::toWin1252(texto);
  } catch (const fb::Error& e) {
    throw fb::Error(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser gravado: ") + e.text());
  }
}

void gravaBytes(QFile& saida, const QByteArray& bytes, const QString& arquivo) {
  if (saida.write(bytes) != bytes.size())
    throw fb::Error(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser gravado"));
}

// Writes one piece (a header or a whole row) with one write.
void grava(QFile& saida, const QString& texto, const QString& arquivo) {
  gravaBytes(saida, bytesDoArquivo(texto, arquivo), arquivo);
}

bool criaArquivo(QFile& saida, const QString& arquivo) {
  if (saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;
  dialogos().mostraMensagem(QStringLiteral("arquivo ") + arquivo + QStringLiteral(" não pode ser criado"));
  return false;
}

void ofereceAbrir(const QString& arquivo) {
  if (dialogos().perguntaSimNao(QStringLiteral("exportado para ") + arquivo + QStringLiteral(". Quer vê-lo?"),
                                QStringLiteral("INFORME")))
    AbreArquivoNoDesktop(arquivo);
}

// A quoted value as CSV writes it: a double quote inside is doubled, so a reader finds where the
// value ends.
QString entreAspas(QString t) {
  t.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

// A plain decimal text ("-1234.5678", '.' as decimal point) rounded to two places, half away
// from zero, as "#,###,###,###,##0.00" with Brazilian separators: "-1.234,57".
QString formataDecimalPlano(QString plano) {
  bool negativo = plano.startsWith(QLatin1Char('-'));
  if (negativo) plano.remove(0, 1);
  qsizetype ponto = plano.indexOf(QLatin1Char('.'));
  QString inteiros = ponto < 0 ? plano : plano.left(ponto);
  QString fracao = ponto < 0 ? QString() : plano.mid(ponto + 1);
  const bool sobe = fracao.size() > 2 && fracao.at(2) >= QLatin1Char('5');
  QString digitos = inteiros + fracao.left(2).leftJustified(2, QLatin1Char('0'));
  if (sobe) {
    qsizetype i = digitos.size() - 1;
    for (; i >= 0 && digitos.at(i) == QLatin1Char('9'); --i) digitos[i] = QLatin1Char('0');
    if (i >= 0)
      digitos[i] = QChar(digitos.at(i).unicode() + 1);
    else
      digitos.prepend(QLatin1Char('1'));
  }
  inteiros = digitos.left(digitos.size() - 2);
  fracao = digitos.right(2);
  while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0'))) inteiros.remove(0, 1);
  if (inteiros.isEmpty()) inteiros = QStringLiteral("0");
  for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3) inteiros.insert(i, QLatin1Char('.'));
  if (inteiros == QLatin1String("0") && fracao == QLatin1String("00")) negativo = false;
  return (negativo ? QStringLiteral("-") : QString()) + inteiros + QLatin1Char(',') + fracao;
}

// The HTML text of a numeric field. Kept here rather than shared with the general formatting
// helpers because a fixed-point column is rounded from its exact decimal text (2,675 gives
// 2,68), which a conversion to double would not do.
QString formataValorNumerico(const fb::Query& dados, int linha, int coluna, const QString& texto) {
  const fb::Column& c = dados.column(coluna);
  if (c.type == fb::FieldType::Double) {
    const double v = dados.value(linha, coluna).toDouble();
    if (!std::isfinite(v)) return texto;
    return formataDecimalPlano(QString::number(v, 'f', 2));
  }
  return formataDecimalPlano(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')));
}

bool ehNumerico(fb::FieldType t) { return t == fb::FieldType::Numeric || t == fb::FieldType::Double; }

// The text and CSV exports: they differ only in whether the header's field names are quoted.
void exportaSeparado(const QString& arquivo, fb::Query& dados, bool silencioso, const QString& separador,
                     bool nomesEntreAspas, const std::function<void()>& anda = {}) {
  QFile saida(arquivo);
  if (!criaArquivo(saida, arquivo)) return;
  dados.first();
  if (dados.eof()) {
    saida.close();
    if (!silencioso) dialogos().mostraMensagem(QStringLiteral("nenhum registro encontrado na DataSet"));
    return;
  }
  QStringList nomes;
  for (int c = 0; c < dados.fieldCount(); ++c)
    nomes << (nomesEntreAspas ? entreAspas(dados.column(c).name) : dados.column(c).name);
  grava(saida, nomes.join(separador) + kFimLinha, arquivo);
  for (; !dados.eof(); dados.next()) {
    QStringList valores;
    for (int c = 0; c < dados.fieldCount(); ++c) valores << entreAspas(dados.text(dados.recNo(), c));
    grava(saida, valores.join(separador) + kFimLinha, arquivo);
    if (anda && (dados.recNo() + 1) % kLinhasEntreRepinturas == 0) anda();
  }
  saida.close();
  if (!silencioso) ofereceAbrir(arquivo);
}

}  // namespace

void ExportaDataSetTxt(const QString& arquivo, fb::Query& dados, bool silencioso) {
  exportaSeparado(arquivo, dados, silencioso, QStringLiteral(";"), true);
}

void ExportaDataSetCsv(const QString& arquivo, fb::Query& dados, bool silencioso, const std::function<void()>& anda) {
  exportaSeparado(arquivo, dados, silencioso, QStringLiteral(";"), false, anda);
}

void ExportaDataSetSeparador(const QString& arquivo, fb::Query& dados, bool silencioso, const QString& separador) {
  exportaSeparado(arquivo, dados, silencioso, separador, false);
}

void ExportaDataSetHtml(const QString& arquivo, fb::Query& dados, const QString& titulo, const QString& cabecalho) {
  // The page's start is encoded before the file is created, so a title that cannot be written
  // leaves an existing file of that name untouched.
  const QByteArray inicio = bytesDoArquivo(
      QStringLiteral("<html>\r\n<head>\r\n<title>") + titulo.toHtmlEscaped() +
          QStringLiteral("</title>\r\n</head>\r\n<h4 align=\"center\">") + cabecalho.toHtmlEscaped() +
          QStringLiteral("</h4><table border bordercolor=\"red\">\r\n"),
      arquivo);
  QFile saida(arquivo);
  if (!criaArquivo(saida, arquivo)) return;
  gravaBytes(saida, inicio, arquivo);
  dados.first();
  if (dados.eof()) return;  // the page stays with its start only; nothing is asked

  QString linha = QStringLiteral("  <tr>\r\n");
  for (int c = 0; c < dados.fieldCount(); ++c)
    linha += QStringLiteral("    <th>") + dados.column(c).name.toHtmlEscaped() + QStringLiteral("</th>\r\n");
  grava(saida, linha + QStringLiteral("  </tr>\r\n"), arquivo);

  for (; !dados.eof(); dados.next()) {
    const int r = dados.recNo();
    linha = QStringLiteral("  <tr>\r\n");
    for (int c = 0; c < dados.fieldCount(); ++c) {
      const QString texto = dados.text(r, c);
      const bool numerico = ehNumerico(dados.column(c).type);
      QString celula;
      if (texto.isEmpty())
        celula = QStringLiteral("&nbsp;");
      else
        celula = numerico ? formataValorNumerico(dados, r, c, texto) : texto.toHtmlEscaped();
      linha += (numerico ? QStringLiteral("    <td align='right'>") : QStringLiteral("    <td>")) + celula +
               QStringLiteral("</td>\r\n");
    }
    grava(saida, linha + QStringLiteral("  </tr>\r\n"), arquivo);
  }
  saida.close();
  ofereceAbrir(arquivo);
}
