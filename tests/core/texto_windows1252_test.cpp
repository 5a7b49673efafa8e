// Windows-1252 text whose bytes happen to form UTF-8 sequences of two bytes (an upper-case accented
// letter and a symbol: É® is C9 AE, which UTF-8 reads as ɮ) is text of the file's own encoding:
// every '|' module stores it as written, beside another Windows-1252 accent on the line or alone on
// it (when the whole line is valid UTF-8), and names no line of UTF-8. Real sample files of each
// kind, with one line changed.
#include <gtest/gtest.h>

#include <QFile>

#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "ecd/importaecd.h"
#include "ecf/importaecf.h"
#include "efd_contrib/importaefdcontrib.h"
#include "efd_icms/importaefdicms.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// NESCAFÉ® 200G, JOSÉ and a no-break space, JOSÉ–CENTRO, LUVA PVC Ø¾, FILÉ…: in Windows-1252, and
// valid UTF-8 as they stand.
const QByteArray kPares = "NESCAF\xC9\xAE 200G JOS\xC9\xA0 JOS\xC9\x96" "CENTRO LUVA PVC \xD8\xBE FIL\xC9\x85";
const QString kParesLidos = QString::fromUtf8("NESCAFÉ® 200G JOSÉ\u00A0 JOSÉ–CENTRO LUVA PVC Ø¾ FILÉ…");

// A sample file; when linhas are given, those lines only (numbered from 1), closed by a |9999|.
// The ECD and ECF samples are of layouts newer than the tables, which refuse some of their lines:
// the lines kept are lines the tables take (the ECD's opening line is one of the tables' layout).
QByteArray amostra(const char* relativo, const QList<int>& linhas = {}) {
  QFile f(QStringLiteral(SAMPLES_DIR "/") + relativo);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo;
  QByteArray a = f.readAll();
  a.replace("|0000|LECD|01012024|31122024|EMPRESA EXEMPLO LTDA|00123456000199|SP||1234567||0|0|1|0|0|E||1|0||",
            "|0000|LECD|01012024|31122024|EMPRESA EXEMPLO LTDA|00123456000199|SP||1234567||0|0|1|0||N|0||0|N|");
  if (linhas.isEmpty()) return a;
  const QList<QByteArray> todas = a.split('\n');
  QByteArray r;
  for (int n : linhas) r += todas[n - 1].trimmed() + "\r\n";
  return r + "|9999|" + QByteArray::number(linhas.size() + 1) + "|\r\n";
}

// The file with the first line that starts with inicio given the text in field campoTexto and, when
// outro > 0, "RUA DA ÁGUA" (Windows-1252) in field outro.
QByteArray comLinha(const QByteArray& arquivo, const QByteArray& inicio, int campoTexto, int outro,
                    const QByteArray& texto) {
  QByteArray r = arquivo;
  const qsizetype de = r.startsWith(inicio) ? 0 : r.indexOf("\n" + inicio) + 1;
  EXPECT_TRUE(de > 0 || r.startsWith(inicio)) << inicio.toStdString();
  const qsizetype ate = r.indexOf('\n', de);
  QByteArray linha = r.mid(de, ate - de);
  const bool cr = linha.endsWith('\r');
  if (cr) linha.chop(1);
  QList<QByteArray> campos = linha.split('|');
  campos[campoTexto] = texto;
  if (outro > 0) campos[outro] = "RUA DA \xC1GUA";
  return r.replace(de, linha.size(), campos.join('|'));
}

template <class Importador>
QString importa(BancoDeTeste& b, const QString& nome, const QByteArray& bytes) {
  Importador imp(b.dm);
  try {
    imp.Importa(b.dir.write(nome, bytes), false);
    return imp.MensagemFinal;
  } catch (const ErroImportacao& e) {
    return e.text();
  }
}

struct Modulo {
  const char* nome;
  const char* amostra;
  QList<int> linhas;  // of the sample, all when empty
  QByteArray linha;   // the start of the line changed
  int campoTexto, campoOutro;
  const char* consulta;  // the text field, then the other one, of that line's row
  QString (*importa)(BancoDeTeste&, const QString&, const QByteArray&);
};

const Modulo kModulos[] = {
    {"ECD", "ecd/spedhub-ecd-sample-2024.txt", {1, 2, 3}, "|0000|", 5, 10, "SELECT NOME, IM FROM ECD_REG_0000",
     importa<ImportadorEcd>},
    {"ECF", "ecf/tecnofisc-ecf-layout8-2020-RECON.txt", {1, 2, 5}, "|0030|", 4, 7, "SELECT ENDERECO, BAIRRO FROM ECF_REG_0030",
     importa<ImportadorEcf>},
    {"EFD ICMS/IPI", "efd-icms-ipi/eficaz-exemplo-2020-09-v014.txt", {}, "|0150|ID9IE14|", 3, 10,
     "SELECT NOME, ENDER FROM EFD_ICMS_0150 WHERE COD_PART = 'ID9IE14'", importa<ImportadorEfdIcms>},
    {"EFD Contribuições", "efd-contribuicoes/rustsped-efd-data-random-2020-11-v006.txt", {}, "|0150|ABC123450002|", 3,
     10, "SELECT NOME, ENDER FROM EFD_CTRIB_0150 WHERE COD_PART = 'ABC123450002'", importa<ImportadorEfdContrib>},
};

TEST(TextoWindows1252, TwoBytesThatReadAsUtf8AreStoredAsWrittenInEveryModule) {
  for (const Modulo& m : kModulos) {
    SCOPED_TRACE(m.nome);
    // Beside another Windows-1252 accent on the line; alone on it, the whole line valid UTF-8.
    for (const bool comOutro : {true, false}) {
      SCOPED_TRACE(comOutro ? "com outro acento" : "sozinho na linha");
      BancoDeTeste b;
      const QByteArray arquivo =
          comLinha(amostra(m.amostra, m.linhas), m.linha, m.campoTexto, comOutro ? m.campoOutro : 0, kPares);
      const QString mensagem = m.importa(b, "arquivo.txt", arquivo);
      EXPECT_TRUE(mensagem.startsWith("ok. Arquivo lido.")) << mensagem.toStdString();
      EXPECT_FALSE(mensagem.contains("UTF-8")) << mensagem.toStdString();
      fb::Statement q(b.dm.db, b.dm.tr);
      q.prepare(m.consulta);
      q.open();
      ASSERT_TRUE(q.fetch());
      EXPECT_EQ(q.value(0).toString(), kParesLidos);
      if (comOutro) {
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8("RUA DA ÁGUA"));
      }
    }
    // Three bytes or four that read as a character Windows-1252 lacks are UTF-8 text that cannot
    // be stored: the line is refused by its column.
    BancoDeTeste b;
    const QString mensagem =
        m.importa(b, "seta.txt", comLinha(amostra(m.amostra, m.linhas), m.linha, m.campoTexto, m.campoOutro, "A\xE2\x86\x92" "B"));
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8("o texto contém o caractere \"→\" (U+2192), que não existe em "
                                                    "Windows-1252")))
        << mensagem.toStdString();
    // Beside Windows-1252 text that reads as two bytes of UTF-8 (É® reads ɮ), the refusal names
    // the character that cannot be stored, at its column of the line as read, not the pair.
    {
      BancoDeTeste b;
      const QByteArray arquivo = comLinha(amostra(m.amostra, m.linhas), m.linha, m.campoTexto, m.campoOutro,
                                          "NESCAF\xC9\xAE \xE2\x86\x92 X");
      const qsizetype de = arquivo.startsWith(m.linha) ? 0 : arquivo.indexOf("\n" + m.linha) + 1;
      qsizetype campo = de;  // where the field starts: after campoTexto '|'
      for (int n = 0; n < m.campoTexto; ++n) campo = arquivo.indexOf('|', campo) + 1;
      const QString mensagem = m.importa(b, "nescafe.txt", arquivo);
      EXPECT_TRUE(mensagem.contains(QString::fromUtf8("o texto contém o caractere \"→\" (U+2192), que não existe em "
                                                      "Windows-1252 (na coluna %1 da linha): \"NESCAFɮ → X\"")
                                        .arg(campo - de + 9)))
          << mensagem.toStdString();
      EXPECT_FALSE(mensagem.contains("U+026E")) << mensagem.toStdString();
    }
  }
}

// A control byte after the first '|' of a line of a real file, or U+FEFF there, is named by its code
// and column in the refusal, and quoted by its mark.
TEST(TextoWindows1252, ACharacterAMessageCannotShowIsNamedByItsCodeAndColumn) {
  struct Caso {
    QByteArray antes;  // before the register code of the sample's line 9900|0000
    const char* mensagem;
  } casos[] = {
      {"\x1A",
       "coluna REG: o texto tem 5 caracteres, mais do que os 4 caracteres que o campo guarda: "
       "\"[código 26]9900\", com um caractere de controle de código 26 (Ctrl-Z) na coluna 2 da linha"},
      {"\xEF\xBB\xBF",
       "campo 1: o texto contém um caractere invisível U+FEFF (marca de ordem de bytes), que não existe em "
       "Windows-1252 (na coluna 2 da linha): \"[U+FEFF]9900\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.antes.toStdString());
    BancoDeTeste b;
    QByteArray arquivo = amostra("efd-icms-ipi/eficaz-exemplo-2020-09-v014.txt");
    const qsizetype de = arquivo.indexOf("\n|9900|0000|") + 2;
    ASSERT_GT(de, 1);
    arquivo.insert(de, c.antes);
    const QString mensagem = importa<ImportadorEfdIcms>(b, "efd.txt", arquivo);
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem))) << mensagem.toStdString();
  }
}

// The end remarks count among the lines read in UTF-8 only those whose text was stored: an ECD
// I012 line, which the import does not keep, is named among the lines not stored only.
TEST(TextoWindows1252, OnlyStoredLinesAreNamedAsLinesOfUtf8) {
  BancoDeTeste b;
  QByteArray arquivo =
      comLinha(amostra("ecd/spedhub-ecd-sample-2024.txt", {1, 2, 3}), "|0000|", 5, 10, "A\xC3\x87\xC3\x83O LTDA");
  arquivo.replace("|I010|G|009|", "|I010|G|009|\r\n|I012|1|DI\xC3\x81RIO AUXILIAR|1|");
  const QString mensagem = importa<ImportadorEcd>(b, "ecd.txt", arquivo);
  EXPECT_TRUE(mensagem.contains("lidas em UTF-8 e gravadas como foram escritas: 1 (linha 1).")) << mensagem.toStdString();
  EXPECT_TRUE(mensagem.contains("Linhas não gravadas (registros que o sistema não guarda ou linhas que não são de "
                                "registro)"))
      << mensagem.toStdString();
  EXPECT_TRUE(mensagem.contains("I012: 1)."))
      << mensagem.toStdString();
}

}  // namespace
