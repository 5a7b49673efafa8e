/*
 * Builds the register descriptions that drive the import of an EFD Contribuições file, and runs
 * that import through the shared ImportadorArquivo driver. registros() builds one description per
 * code of Registros(), once. Each description ties the code to its EFD_CTRIB_ table and to the
 * parent links in kVinculos; M210 and M610 get two forms, and each line picks one by its field
 * count. Importa resets the public progress fields and sets up the driver with the raw-line and
 * unforeseen-line targets. The driver writes the header row through CriaRegistroImportaEfdContrib,
 * and the counts, completeness and message are then copied back. Deletion and the list of imports
 * are here as well.
 */
#include "efd_contrib/importaefdcontrib.h"

#include <vector>

#include "core/definicoestabelas.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/gravadorlinhas.h"
#include "core/importacoes.h"
#include "core/importador.h"
#include "core/literais.h"
#include "core/registrosdefinidos.h"
#include "core/rotinasgerais.h"

namespace {

// A register's row holds every column of its table but CODIGO, COD_IMP_EFD and CONTROLE, in the
// table's order (see core/registrosdefinidos.h); texts keep their apostrophes.

// The parent registers whose key the lines after them carry, in CHAVE_<parent>. Each starts empty
// at every import. A child whose key column admits no NULL needs its parent before it in the same
// file; the closing of block A and the stock credits and withholdings of block F (F150, F600) are
// stored without it.
const QList<VinculoDefinido> kVinculos = [] {
  QList<VinculoDefinido> l;
  // Each parent code gives a link from its key column to the register, for example "A100" gives
  // CHAVE_A100 and A100.
  for (const char* pai : {"A100", "C100", "C395", "C500", "D100", "F100", "M100", "M500", "M600"})
    l.push_back({QStringLiteral("CHAVE_") + QLatin1String(pai), QString::fromLatin1(pai)});
  return l;
}();

// Column names of the raw-line row (EFD_CTRIB_0132_TEXTO) and of the unforeseen-line row
// (EFD_CTRIB_YYYY); they must match those tables' columns.
const QStringList kColunasTexto = {"COD_IMP_EFD", "NUM_LINHA_TXT", "LINHA_TEXTO"};
const QStringList kColunasNaoPrevisto = {"COD_IMP_EFD", "REG", "NUM_LINHA_TXT", "LINHA_TXT"};

// Columns named in sem are left out of the form, which is how the older, shorter layout of a
// register is described.
RegistroImportado registroDaTabela(const QString& codigo, const QStringList& sem = {}) {
  return RegistroDaDefinicao(codigo, QStringLiteral("EFD_CTRIB_") + codigo, QStringLiteral("COD_IMP_EFD"), kVinculos,
                             sem);
}

// M210 and M610 gained three fields after VL_BC_CONT (the adjustments of the base and the adjusted
// base): a line with them fills those columns, a line of the older layout leaves them empty.
RegistroImportado registroComCamposNovos(const QString& codigo, const QStringList& novos) {
  RegistroImportado r;
  r.codigo = codigo;
  r.tabela = QStringLiteral("EFD_CTRIB_") + codigo;
  r.formas = {registroDaTabela(codigo), registroDaTabela(codigo, novos)};
  int ultimo = 0;
  // ultimo is the highest field index that the full form reads.
  for (const ColunaImportada& c : r.formas.front().colunas) ultimo = std::max(ultimo, c.campo);
  // Form 0 (full) applies when the line reaches that field, otherwise form 1. If ultimo were 18, a
  // line with 19 entries in campos would take form 0 and one with 16 would take form 1.
  r.forma = [ultimo](LinhaLida& l) { return l.campos.size() > ultimo ? 0 : 1; };
  return r;
}

const std::vector<RegistroImportado>& registros() {
  // Built on first use and kept; the order follows Registros().
  static const std::vector<RegistroImportado> r = [] {
    std::vector<RegistroImportado> l;
    for (const QString& c : ImportadorEfdContrib::Registros()) {
      if (c == QLatin1String("M210"))
        l.push_back(registroComCamposNovos(c, {"VL_AJUS_ACRES_BC_PIS", "VL_AJUS_REDUC_BC_PIS", "VL_BC_CONT_AJUS"}));
      else if (c == QLatin1String("M610"))
        l.push_back(
            registroComCamposNovos(c, {"VL_AJUS_ACRES_BC_COFINS", "VL_AJUS_REDUC_BC_COFINS", "VL_BC_CONT_AJUS"}));
      else
        l.push_back(registroDaTabela(c));
    }
    return l;
  }();
  return r;
}

}  // namespace

const QStringList& ImportadorEfdContrib::Registros() {
  static const QStringList l = QStringLiteral(
                                   "0000 0001 0110 0100 0111 0140 0150 0190 0200 0400 0450 0500 0990 "
                                   "A001 A010 A100 A110 A170 A990 "
                                   "C001 C010 C100 C110 C170 C395 C396 C500 C501 C505 C990 "
                                   "D001 D010 D100 D101 D105 D990 F001 F010 F100 F150 F600 F990 "
                                   "I001 I010 I100 I990 "
                                   "M001 M100 M105 M200 M205 M210 M500 M505 M600 M605 M610 M990 "
                                   "P001 P990 1001 1300 1700 1990 9001 9900 9990 9999")
                                   .split(QLatin1Char(' '));
  return l;
}

QStringList ImportadorEfdContrib::ColunasDoRegistro(const QString& codigo) {
  QStringList r;
  for (const RegistroImportado& reg : registros()) {
    if (reg.codigo != codigo) continue;
    // A two-form register reports its first, full form, so the three newer M210/M610 columns are
    // listed.
    const RegistroImportado& forma = reg.formas.empty() ? reg : reg.formas.front();
    for (const ColunaImportada& c : forma.colunas) r << c.coluna;
  }
  return r;
}

QString ImportadorEfdContrib::TabelaDoRegistro(const QString& codigo) {
  // Only listed codes count, so YYYY gives an empty name although its table exists.
  return Registros().contains(codigo) ? QStringLiteral("EFD_CTRIB_") + codigo : QString();
}

QString ImportadorEfdContrib::CriaRegistroImportaEfdContrib(const QString& caminho, bool mostraArquivo) {
  // The header gets the current date and time, and ANO is set to 0.
  return QString::number(GravaCabecalhoImportacao(dm_, NomeTabEfdContrib::cadImporta, caminho, mostraArquivo,
                                                  {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("ANO")},
                                                  {DataAtualTexto(), HoraAtualTexto(), 0}));
}

void ImportadorEfdContrib::Importa(const QString& caminho, bool mostraArquivo) {
  // Reset first. If the driver throws, the last two assignments never run: Completa stays false
  // and MensagemFinal stays empty.
  NumLinhaTxt = 0;
  RegistrosGravados = 0;
  Completa = false;
  MensagemFinal.clear();
  ImportadorArquivo importador(dm_, QStringLiteral("TFrEfdContribuicoes::Importa"),
                               QStringLiteral("COD_IMP_EFD"), registros(), int(kVinculos.size()));
  // Copies this object's progress callbacks into the driver.
  static_cast<AndamentoImportacao&>(importador) = *this;
  importador.mostraArquivo = mostraArquivo;  // before the import waits for the database
  importador.cabecalho = NomeTabEfdContrib::cadImporta;
  importador.porLinha = GravaLinhaInteira{NomeTabEfdContrib::texto, kColunasTexto};
  importador.naoPrevisto = GravaLinhaInteira{NomeTabEfdContrib::regYYYY, kColunasNaoPrevisto};
  importador.tipoArquivo = QStringLiteral("EFD Contribuições");
  // |0000|COD_VER|TIPO_ESCRIT|IND_SIT_ESP|NUM_REC_ANTERIOR|DT_INI|...
  importador.reconhece = [](const LinhaLida& l) {
    // Recognises a 0000 line by COD_VER (field 2), IND_SIT_ESP (field 4, empty or one character)
    // and DT_INI (field 6).
    return CampoDeAlgarismos(l, 2, 3) && l.campos.value(4).size() <= 1 && CampoDeAlgarismos(l, 6, 8);
  };
  importador.aoTerminar = [this, &importador](qint64 lidas, const std::vector<QVariant>&) {
    NumLinhaTxt = lidas;
    RegistrosGravados = importador.RegistrosGravados();
  };
  // Keeps CodImpEfd from naming a header row that was undone.
  importador.aoDesfazerCabecalho = [this] { CodImpEfd.clear(); };
  // The header is written here with mostraArquivo false, because the driver already holds the
  // caller's choice; the key is handed back as an int.
  importador.Importa(caminho, [&]() -> QVariant {
    CodImpEfd = CriaRegistroImportaEfdContrib(caminho, false);
    return CodImpEfd.toInt();
  });
  Completa = importador.Completa();
  MensagemFinal = MensagemFimImportacao(importador);
}

void ExcluiImportacaoEfdContrib(TdmdbMovra& dm, int codImporta, const std::function<void(int, int)>& progresso) {
  const QStringList tabelas = TabelasComColuna(QStringLiteral("EFD_CTRIB_"), QStringLiteral("COD_IMP_EFD"));
  int feitas = 0;
  ExcluiImportacao(dm, tabelas, QStringLiteral("COD_IMP_EFD"), NomeTabEfdContrib::cadImporta, codImporta, [&] {
    if (progresso) progresso(++feitas, int(tabelas.size()));
  });
}

DataSource* CadEfdContribImportadas(TdmdbMovra& dm, const QString& ordem) {
  // The order text is checked before it is pasted into the SQL. The join takes the lowest-CODIGO
  // 0000 row of each import, so an import still gives one row when its file has several 0000
  // lines.
  if (!ordem.isEmpty()) ValidaOrdem(ordem);
  // The file's own 0000 line gives the company and the period where the header has none.
  return dm.AbreConsultaPadrao(
      QStringLiteral("erro rotina dmdbMovra::CadEfdContribImportadas:"),
      {QStringLiteral("SELECT "), QStringLiteral("A.CODIGO,"), ColunaSituacao(dm, QStringLiteral("A"), NomeTabEfdContrib::cadImporta) +
           QStringLiteral(","),
       QStringLiteral("A.ARQUIVO_DIR,"),
       QStringLiteral("A.ARQUIVO_NOME,"), QStringLiteral("A.DATA,"), QStringLiteral("A.HORA,"),
       QStringLiteral("COALESCE( A.EMPRESA_CNPJ, B.CNPJ ) EMPRESA_CNPJ,"),
       QStringLiteral("COALESCE( A.EMPRESA_NOME, B.NOME ) EMPRESA_NOME,"), QStringLiteral("B.DT_INI,"),
       QStringLiteral("B.DT_FIN"), QStringLiteral("FROM ") + NomeTabEfdContrib::cadImporta + QStringLiteral(" A"),
       QStringLiteral("LEFT OUTER JOIN ") + NomeTabEfdContrib::reg0000 + QStringLiteral(" B"),
       QStringLiteral("    ON ( B.COD_IMP_EFD = A.CODIGO AND B.CODIGO = ( SELECT MIN( C.CODIGO ) FROM ") +
           NomeTabEfdContrib::reg0000 + QStringLiteral(" C WHERE C.COD_IMP_EFD = A.CODIGO ) )"),
       ordem.isEmpty() ? QStringLiteral("ORDER BY A.CODIGO") : QStringLiteral("ORDER BY ") + ordem});
}
