/*
 * Loads a layout catalogue into three tables (blocks, registers and fields) and writes one version
 * of it out to a text file. Block and register files are fixed-position text: each wanted line
 * becomes one row. The export writes each row as a tagged line followed by the rows under it. The
 * reloader reads those lines back, giving every row a fresh key from the generator. It maps each
 * file key to its new key, so a child line only loads if its parent appeared earlier in the file.
 */
#include "efd_contrib/cargalayoutcontrib.h"

#include <QFile>
#include <QHash>

#include "core/catalogolayout.h"
#include "core/dmdbmovra.h"
#include "core/literais.h"
#include "efd_contrib/catalogoefdcontrib.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

// Table names; each is also the name insere hands to PegaGenProcedure for a new key.
const QString kBlocos = QStringLiteral("EFD_CTRIB_0121_BLOCOS");
const QString kTabs = QStringLiteral("EFD_CTRIB_0122_TABS");
const QString kCampos = QStringLiteral("EFD_CTRIB_0123_CAMPOS");

// Throws before any line is walked when the file's line source comes back empty.
FonteLinhas abre(const QString& caminho) {
  FonteLinhas f = LinhasDoArquivo(caminho);
  if (!f) throw fb::Error(QStringLiteral("arquivo [") + caminho + QStringLiteral("] não pode ser aberto"));
  return f;
}

QString origem(const QString& caminho) { return QStringLiteral("do arquivo ") + caminho; }

// Inserts one row with a key of the table's generator; returns the key.
int insere(TdmdbMovra& dm, const QString& tabela, const QStringList& colunas, const QVariantList& valores) {
  const int chave = dm.PegaGenProcedure(tabela);
  EnviaComandoCarga(dm, ComandoInsercao(tabela, QStringList{QStringLiteral("CODIGO")} + colunas,
                                        QVariantList{chave} + valores));
  return chave;
}

// A whole line, as the fixed-position loaders take it (the walk cuts at a character no line holds).
const QChar kLinhaInteira(0);

// An empty field is stored as null; any other text goes through ValorTexto.
QVariant textoOuNulo(const QString& t) { return t.isEmpty() ? QVariant() : ValorTexto(t); }

}  // namespace

// Only lines starting with "Bloco" are loaded. Example: "Bloco A: Xyz" gives bloco "A" (seventh
// character) and descricao "Xyz" (tenth onward). Returns the number of rows inserted.
int CarregaBlocosEfdContrib(TdmdbMovra& dm, const QString& codversao, const QString& caminho) {
  const QVariant versao = ValorChave(codversao);
  int n = 0;
  PercorreLinhasLayout(abre(caminho), origem(caminho), kLinhaInteira, 1, 0, true, [&](const QStringList& c) {
    const QString linha = c[0];
    if (!linha.startsWith(QStringLiteral("Bloco"))) return true;
    const QString bloco = linha.mid(6, 1).trimmed();
    const QString descricao = linha.mid(9).trimmed();
    if (bloco.isEmpty() || descricao.isEmpty())
      throw fb::Error(QStringLiteral("linha de bloco sem o código (posição 7) ou sem a descrição (posição 10 em "
                                     "diante): ") + linha);
    insere(dm, kBlocos, {QStringLiteral("CODVERSAO"), QStringLiteral("BLOCO"), QStringLiteral("DESCRICAO")},
           {versao, ValorTexto(bloco), ValorTexto(descricao)});
    ++n;
    return true;
  });
  return n;
}

int CarregaTabsEfdContrib(TdmdbMovra& dm, const QString& caminho) {
  int n = 0;
  PercorreLinhasLayout(abre(caminho), origem(caminho), kLinhaInteira, 1, 0, true, [&](const QStringList& c) {
    const QString linha = c[0];
    // Header lines starting with "BLOCO" are skipped. Example: "12   A100   Xyz" gives bloco "12",
    // reg "A100" and descricao "Xyz".
    if (linha.startsWith(QStringLiteral("BLOCO"))) return true;
    const QString bloco = linha.left(2).trimmed();
    const QString reg = linha.mid(5, 4).trimmed();
    const QString descricao = linha.mid(12).trimmed();
    bool numero = false;
    // The number is parsed only to test the text; the key goes in as text through ValorChave.
    bloco.toInt(&numero);
    if (!numero || reg.size() != 4 || descricao.isEmpty())
      throw fb::Error(QStringLiteral("linha de registro sem a chave do bloco (posições 1-2), o código (6-9) ou a "
                                     "descrição (13 em diante): ") + linha);
    insere(dm, kTabs,
           {QStringLiteral("CODBLOCO"), QStringLiteral("TEXTO_REG"), QStringLiteral("NOME"), QStringLiteral("DESCRICAO")},
           {ValorChave(bloco), ValorTexto(reg), ValorTexto(QStringLiteral("Registro ") + reg), ValorTexto(descricao)});
    ++n;
    return true;
  });
  return n;
}

// Truncates the file, then writes level 1 under codversao, depth first down to level 3. Each line
// is "N00" plus the level, then the level's columns joined by ';', in Windows-1252, ending in
// CRLF. Nulls are written as empty fields. Example: a block with two registers of three fields
// each gives 9 lines: N001, N002, three N003, N002, three N003.
int ExportaVersaoEfdContrib(TdmdbMovra& dm, const QString& codversao, const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fb::Error(QStringLiteral("arquivo ") + caminho + QStringLiteral(" não pode ser aberto"));
  int linhas = 0;
  const CatalogoLayout& cat = CatalogoEfdContrib();
  // Writes the rows of a level under the parent pai, each followed by its rows of the level below.
  std::function<void(int, const QString&)> escreve = [&](int nivel, const QString& pai) {
    DataSource* ds = AbreNivelCatalogo(dm, cat, nivel, pai, QStringLiteral("CODIGO"));
    fb::Query& q = *ds->dataSet();
    try {
      q.fetchAll();
      for (int r = 0; r < q.rowCount(); ++r) {
        QStringList valores;
        for (const ColunaCatalogo& col : cat.niveis[nivel].colunas) {
          const QVariant v = q.value(r, q.fieldIndex(col.nome));
          valores << (v.isNull() ? QString() : v.toString());
        }
        QByteArray linha = QStringLiteral("N00%1;").arg(nivel).toLatin1() + fb::toWin1252(valores.join(';')) + "\r\n";
        if (f.write(linha) != linha.size())
          throw fb::Error(QStringLiteral("arquivo ") + caminho + QStringLiteral(": ") + f.errorString());
        ++linhas;
        // The row's first column is passed as the parent of the level below, so each level's first
        // column must be its key.
        if (nivel < 3) escreve(nivel + 1, valores[0]);
      }
    } catch (...) {
      dm.FechaQueryGenerico(ds);
      throw;
    }
    dm.FechaQueryGenerico(ds);
  };
  escreve(1, codversao);
  return linhas;
}

// Lines must come in export order, since a register looks up its block and a field its register
// among the keys already made. The block line's third field is not used: every block goes under
// codversao. A repeated file key points later children at the newest row. Returns the number of
// rows inserted.
int CarregaVersaoExportadaEfdContrib(TdmdbMovra& dm, const QString& codversao, const QString& caminho) {
  const QVariant versao = ValorChave(codversao);
  // The file's keys of blocks and registers, and the keys their rows got here.
  QHash<QString, int> blocos, tabs;
  int n = 0;
  auto inteiro = [](const QString& t, const char* coluna) { return ValorInteiroLayout(t, QString::fromLatin1(coluna)); };
  PercorreLinhasLayout(abre(caminho), origem(caminho), QLatin1Char(';'), 1, 0, true, [&](const QStringList& c) {
    const QString tag = c[0];
    auto pai = [&](const QHash<QString, int>& chaves, const QString& chave, const char* oque) {
      if (!chaves.contains(chave))
        throw fb::Error(QStringLiteral("%1 %2 não aparece antes no arquivo").arg(QString::fromLatin1(oque), chave));
      return QVariant(chaves.value(chave));
    };
    auto exige = [&](int campos) {
      if (c.size() != campos)
        throw fb::Error(
            QStringLiteral("linha %1 com %2 campos; são esperados %3").arg(tag, fb::thousands(c.size()), fb::thousands(campos)));
    };
    if (tag == QLatin1String("N001")) {
      // Seven fields: tag, block key, an unused field, block, description, obs and control.
      exige(7);
      blocos[c[1]] = insere(dm, kBlocos,
                            {QStringLiteral("CODVERSAO"), QStringLiteral("BLOCO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("OBS"), QStringLiteral("CONTROLE")},
                            {versao, ValorTexto(c[3]), ValorTexto(c[4]), textoOuNulo(c[5]), inteiro(c[6], "CONTROLE")});
    } else if (tag == QLatin1String("N002")) {
      exige(10);
      tabs[c[1]] = insere(dm, kTabs,
                          {QStringLiteral("CODBLOCO"), QStringLiteral("TEXTO_REG"), QStringLiteral("NOME"),
                           QStringLiteral("DESCRICAO"), QStringLiteral("NIVEL"), QStringLiteral("OCORRENCIAS"),
                           QStringLiteral("OBS"), QStringLiteral("CONTROLE")},
                          {pai(blocos, c[2], "bloco"), ValorTexto(c[3]), ValorTexto(c[4]), ValorTexto(c[5]),
                           textoOuNulo(c[6]), textoOuNulo(c[7]), textoOuNulo(c[8]), inteiro(c[9], "CONTROLE")});
    } else if (tag == QLatin1String("N003")) {
      exige(11);
      insere(dm, kCampos,
             {QStringLiteral("CODTABELA"), QStringLiteral("NUM_ORDEM"), QStringLiteral("NOME_CAMPO"),
              QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"), QStringLiteral("TAM"), QStringLiteral("DECIMAIS"),
              QStringLiteral("OBRIGA"), QStringLiteral("CONTROLE")},
             {pai(tabs, c[2], "registro"), inteiro(c[3], "NUM_ORDEM"), ValorTexto(c[4]), ValorTexto(c[5]),
              textoOuNulo(c[6]), inteiro(c[7], "TAM"), inteiro(c[8], "DECIMAIS"), textoOuNulo(c[9]),
              inteiro(c[10], "CONTROLE")});
    } else {
      // An unknown tag stops the walk at that line.
      throw fb::Error(QStringLiteral("linha sem a marca N001, N002 ou N003: ") + c.join(';'));
    }
    ++n;
    return true;
  });
  return n;
}
