#include "efd_icms/importaefdicms.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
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

// The register's row holds every column of its table but CODIGO, CODIMPORTA and CONTROLE, in the
// table's order (see core/registrosdefinidos.h). A table with no field column stores only the fact
// that the register occurred in the import.

// Parent keys held between lines: the column that carries one and the register that sets it.
const QList<VinculoDefinido> kVinculos = {{"CODNOTA", "C100"}, {"COD_E100", "E100"}, {"COD_E200", "E200"}};
constexpr int kNota = 0, kE100 = 1, kE200 = 2;
constexpr int kNumVinculos = 3;

// Registers whose lines are also kept among the unforeseen ones: their tables store none of
// their fields.
const QStringList kTambemNaoPrevistos = {"0175", "0205", "0206", "0210", "0220", "0300", "0305"};

const QStringList kColunasLinha = {"CODIMPORTA", "REG", "NUM_LINHA_TXT", "LINHA_TXT"};

RegistroImportado registroDaTabela(const QString& codigo) {
  RegistroImportado r =
      RegistroDaDefinicao(codigo, QStringLiteral("EFD_ICMS_") + codigo, QStringLiteral("CODIMPORTA"), kVinculos);
  if (kTambemNaoPrevistos.contains(codigo)) r.depois = GravaLinhaInteira{NomeTabEfdIcms::regXNAODEFIN, kColunasLinha};
  return r;
}

const std::vector<RegistroImportado>& registros() {
  static const std::vector<RegistroImportado> r = [] {
    std::vector<RegistroImportado> l;
    for (const QString& c : ImportadorEfdIcms::Registros()) l.push_back(registroDaTabela(c));
    return l;
  }();
  return r;
}

}  // namespace

const QStringList& ImportadorEfdIcms::Registros() {
  static const QStringList l = [] {
    QStringList r;
#define SPED_CODIGO(codigo) r << QStringLiteral(#codigo);
    SPED_REGISTROS_EFD_ICMS(SPED_CODIGO)
#undef SPED_CODIGO
    // The one register whose table has no name constant.
    r.insert(r.indexOf(QStringLiteral("H020")) + 1, QStringLiteral("H030"));
    return r;
  }();
  return l;
}

QStringList ImportadorEfdIcms::ColunasDoRegistro(const QString& codigo) {
  QStringList r;
  for (const RegistroImportado& reg : registros())
    if (reg.codigo == codigo)
      for (const ColunaImportada& c : reg.colunas) r << c.coluna;
  return r;
}

QString ImportadorEfdIcms::CriaRegistroImportaEfdIcms(const QString& caminho, bool mostraArquivo) {
  return QString::number(GravaCabecalhoImportacao(dm_, NomeTabEfdIcms::cadImporta, caminho, mostraArquivo,
                                                  {QStringLiteral("DATA_IMPORTA"), QStringLiteral("HORA_IMPORTA")},
                                                  {QDate::currentDate(), HoraAtualTexto()}));
}

void ImportadorEfdIcms::Importa(const QString& caminho, bool mostraArquivo) {
  cc_linha = 0;
  Completa = false;
  MensagemFinal.clear();
  RegistrosGravados = 0;
  ImportadorArquivo importador(dm_, QStringLiteral("TFrSpedEfdIcmsIpi::Importa"), QStringLiteral("CODIMPORTA"),
                               registros(), kNumVinculos);
  static_cast<AndamentoImportacao&>(importador) = *this;
  importador.mostraArquivo = mostraArquivo;  // before the import waits for the database
  importador.cabecalho = NomeTabEfdIcms::cadImporta;
  importador.porLinha = GravaLinhaInteira{NomeTabEfdIcms::regXTEXTO, kColunasLinha};
  importador.naoPrevisto = GravaLinhaInteira{NomeTabEfdIcms::regXNAODEFIN, kColunasLinha};
  importador.tipoArquivo = QStringLiteral("EFD ICMS/IPI");
  // |0000|COD_VER|COD_FIN|DT_INI|...
  importador.reconhece = [](const LinhaLida& l) { return CampoDeAlgarismos(l, 2, 3) && CampoDeAlgarismos(l, 4, 8); };
  // What the import left, also when it stopped.
  importador.aoTerminar = [this, &importador](qint64 lidas, const std::vector<QVariant>& v) {
    cc_linha = lidas;
    CodNota = v[kNota].isNull() ? QString() : v[kNota].toString();
    CodE100 = v[kE100].toInt();
    CodE200 = v[kE200].toInt();
    RegistrosGravados = importador.RegistrosGravados();
  };
  importador.recusaRepetido = true;  // a file already imported is refused: the partial import must go first
  // A file of a name imported before is refused, whatever its folder: the check runs under the
  // database's import lock, so two programs never both find the name new.
  importador.arquivoPeloNome = true;
  importador.verifica = [this, &caminho] {
    if (const QString recusa = EFD_ICMS_RecusaJaImportado(dm_, QFileInfo(caminho).fileName()); !recusa.isEmpty())
      throw ImportacaoRecusada(recusa);
  };
  importador.aoDesfazerCabecalho = [this] { CodImporta.clear(); };
  importador.Importa(caminho, [&]() -> QVariant {
    CodImporta = CriaRegistroImportaEfdIcms(caminho, false);
    return CodImporta.toInt();
  });
  Completa = importador.Completa();
  MensagemFinal = MensagemFimImportacao(importador);
}

bool EFD_ICMS_ArqJaImportado(TdmdbMovra& dm, const QString& nomeArquivo) {
  return EFD_ICMS_ImportacaoAnterior(dm, nomeArquivo).existe();
}

QString EFD_ICMS_RecusaJaImportado(TdmdbMovra& dm, const QString& nomeArquivo) {
  const ImportacaoAnterior anterior = EFD_ICMS_ImportacaoAnterior(dm, nomeArquivo);
  if (!anterior.existe()) return QString();
  return QStringLiteral("arquivo EFD-ICMS ") + nomeArquivo + QStringLiteral(" já importado") +
         AvisoImportacaoIncompleta(anterior);
}

ImportacaoAnterior EFD_ICMS_ImportacaoAnterior(TdmdbMovra& dm, const QString& nomeArquivo) {
  return ProcuraImportacao(dm, QStringLiteral("dmdbMovra::EFD_ICMS_ArqJaImportado"), NomeTabEfdIcms::cadImporta,
                           QStringLiteral("ARQUIVO_NOME"), nomeArquivo);
}

void ExcluiImportacaoEfdIcms(TdmdbMovra& dm, int codImporta, const std::function<void(int, int)>& progresso) {
  // The tables are found by name, as they stand in the database: every one carries CODIMPORTA.
  QStringList todas, tabelas;
  dm.PegaTabelasEfdIcms(todas);
  for (const QString& t : todas)
    if (t.startsWith(QStringLiteral("EFD_ICMS"))) tabelas << t;
  int feitas = 0;
  ExcluiImportacao(dm, tabelas, QStringLiteral("CODIMPORTA"), NomeTabEfdIcms::cadImporta, codImporta, [&] {
    if (progresso) progresso(++feitas, int(tabelas.size()));
  });
}

DataSource* EFD_ICMS_CsImportacoes(TdmdbMovra& dm, const QString& ordem) {
  if (!ordem.isEmpty()) ValidaOrdem(ordem);
  return dm.AbreConsultaPadrao(
      QStringLiteral("erro rotina dmdbMovra::EFD_ICMS_CsImportacoes:"),
      {QStringLiteral("SELECT "), QStringLiteral("SUBSTRING( B.DT_INI FROM 5 FOR 4 ) ANO,"),
       QStringLiteral("SUBSTRING( B.DT_FIN FROM 3 FOR 2 ) MES,"), QStringLiteral("A.CODIGO,"),
       ColunaSituacao(dm, QStringLiteral("A"), NomeTabEfdIcms::cadImporta) + QStringLiteral(","),
       QStringLiteral("B.COD_VER,"), QStringLiteral("B.COD_FIN,"), QStringLiteral("B.DT_INI,"),
       QStringLiteral("B.DT_FIN,"), QStringLiteral("B.NOME,"), QStringLiteral("B.CNPJ,"),
       QStringLiteral("A.ARQUIVO_DIR,"), QStringLiteral("A.ARQUIVO_NOME,"), QStringLiteral("A.DATA_IMPORTA,"),
       QStringLiteral("A.HORA_IMPORTA,"), QStringLiteral("B.CODIGO CODIGO_EM_R0000,"),
       QStringLiteral("B.CODIMPORTA,"), QStringLiteral("B.REG,"), QStringLiteral("B.CPF,"), QStringLiteral("B.UF,"),
       QStringLiteral("B.IE,"), QStringLiteral("B.COD_MUN,"), QStringLiteral("B.IM,"), QStringLiteral("B.SUFRAMA,"),
       QStringLiteral("B.IND_PERFIL,"), QStringLiteral("B.IND_ATIV"),
       QStringLiteral("FROM ") + NomeTabEfdIcms::cadImporta + QStringLiteral(" A"),
       QStringLiteral("LEFT OUTER JOIN ") + NomeTabEfdIcms::reg0000 + QStringLiteral(" B"),
       QStringLiteral("    ON ( B.CODIMPORTA = A.CODIGO )"),
       ordem.isEmpty() ? QStringLiteral("ORDER BY ANO, MES, A.CODIGO") : QStringLiteral("ORDER BY ") + ordem});
}
