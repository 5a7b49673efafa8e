/*
 * Runs the import of one ECF file through the generic ImportadorArquivo. Importa clears the
 * previous results and checks that the file can be read. It then sets up the driver with the ECF
 * registers, a line test, a callback that writes the header row and one that copies the final link
 * values back, and finally records how the import ended. The other functions pass the ECF table
 * names and the header table to the shared helpers that delete, list and look up imports.
 */
#include "ecf/importaecf.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include "core/dmdbmovra.h"
#include "core/errosarquivo.h"
#include "core/geralmovra.h"
#include "core/importacoes.h"
#include "core/importador.h"
#include "ecf/registrosecf.h"

// Built once from RegistrosEcf, so it keeps that list's order.
const QStringList& ImportadorEcf::Registros() {
  static const QStringList l = [] {
    QStringList r;
    for (const RegistroEcf& reg : RegistrosEcf()) r << reg.codigo;
    return r;
  }();
  return l;
}

const QStringList& ImportadorEcf::Tabelas() {
// SPED_REGISTROS_ECF applies ECF_TABELA to each code, and each code becomes one
// NomeTabECF::reg<code> entry. The trailing comma after the last entry is legal in a brace list.
#define ECF_TABELA(codigo) NomeTabECF::reg##codigo,
  static const QStringList l = {SPED_REGISTROS_ECF(ECF_TABELA)};
#undef ECF_TABELA
  return l;
}

QString ImportadorEcf::CriaRegistroImportaECD(const QString& caminho, bool mostraArquivo) {
  // DATA and HORA are taken from the clock when the row is written, and the integer key returned
  // by GravaCabecalhoImportacao is turned into text.
  return QString::number(GravaCabecalhoImportacao(dm_, NomeTabECF::cadImporta, caminho, mostraArquivo,
                                                  {QStringLiteral("DATA"), QStringLiteral("HORA")},
                                                  {QDate::currentDate(), QTime::currentTime()}));
}

void ImportadorEcf::Importa(const QString& caminho, bool mostraArquivo) {
  // Every result is cleared first, so no value from an earlier import survives into this one.
  cc_linha = 0;
  Completa = false;
  MensagemFinal.clear();
  CodPeriodoC150.clear();
  CodPeriodoE030.clear();
  CodPeriodoK030.clear();
  CodPeriodoL030.clear();
  CodPeriodoM030.clear();
  CodPeriodoN030.clear();
  IxCtaAnaliticaC050 = 0;
  IxCtaAnaliticaJ050 = 0;
  CodVerArquivo.clear();
  // The file is opened only to check that it can be read. It closes at the end of the if
  // statement, before any header row exists.
  if (QFile arquivo(caminho); !arquivo.open(QIODevice::ReadOnly))
    throw fb::Error(MensagemArquivoNaoAberto(caminho, arquivo.errorString()));
  ImportadorArquivo importador(dm_, QStringLiteral("TFrSpedEcf::ImportaECF_REG_"), QStringLiteral("CODIMPORTA"),
                               RegistrosImportadosEcf(), VinculoEcf::Quantos);
  // Copies this object's progress callbacks (its AndamentoImportacao part) into the driver.
  static_cast<AndamentoImportacao&>(importador) = *this;
  importador.mostraArquivo = mostraArquivo;  // before the import waits for the database
  importador.cabecalho = NomeTabECF::cadImporta;
  importador.tipoArquivo = QStringLiteral("ECF");
  // A line is recognized when field 2, the first field after REG, is exactly LECF.
  importador.reconhece = [](const LinhaLida& l) { return l.campos.value(2) == QLatin1String("LECF"); };
  // Copies the number of lines read and each link's final value into the public members.
  importador.aoTerminar = [this](qint64 lidas, const std::vector<QVariant>& v) {
    cc_linha = lidas;
    CodPeriodoC150 = v[VinculoEcf::PeriodoC150].toString();
    CodPeriodoE030 = v[VinculoEcf::PeriodoE030].toString();
    CodPeriodoK030 = v[VinculoEcf::PeriodoK030].toString();
    CodPeriodoL030 = v[VinculoEcf::PeriodoL030].toString();
    CodPeriodoM030 = v[VinculoEcf::PeriodoM030].toString();
    CodPeriodoN030 = v[VinculoEcf::PeriodoN030].toString();
    IxCtaAnaliticaC050 = v[VinculoEcf::ContaC050].toInt();
    IxCtaAnaliticaJ050 = v[VinculoEcf::ContaJ050].toInt();
    CodVerArquivo = v[VinculoEcf::Versao].toString();
  };
  importador.aoDesfazerCabecalho = [this] { CodImporta.clear(); };
  // Passes mostraArquivo as false because the driver already carries the flag. The new key is kept
  // in CodImporta and returned as an int.
  importador.Importa(caminho, [&]() -> QVariant {
    CodImporta = CriaRegistroImportaECD(caminho, false);
    return CodImporta.toInt();
  });
  Completa = importador.Completa();
  MensagemFinal = MensagemFimImportacao(importador);
}

void ExcluiImportacaoEcf(TdmdbMovra& dm, int codImporta, const std::function<void()>& aCadaTabela) {
  ExcluiImportacao(dm, ImportadorEcf::Tabelas(), QStringLiteral("CODIMPORTA"), NomeTabECF::cadImporta, codImporta,
                   aCadaTabela);
}

DataSource* TabECFImportados(TdmdbMovra& dm, const QString& ordem) {
  return ListaImportacoes(dm, QStringLiteral("TdmdbMovra::TabECFImportados"), NomeTabECF::cadImporta, ordem);
}

QString UltimoCodImportaECF(TdmdbMovra& dm) {
  return UltimoCodigoImportacao(dm, QStringLiteral("TdmdbMovra::UltimoCodImportaECF"), NomeTabECF::cadImporta);
}

DataSource* CsLayOutsEcf(TdmdbMovra& dm, const QString& ordem) {
  return ListaRegistrosCatalogo(dm, QStringLiteral("TdmdbMovra::CsLayOutsEcf"), NomeTabECF::versao,
                                NomeTabECF::layBlocos, NomeTabECF::layTabs, ordem);
}
