#pragma once
// The names of the ECD, ECF, EFD Contribuições and EFD ICMS/IPI tables (NomeTabECD::reg0000 holds
// "ECD_REG_0000", and so on), the work texts of the ECF table-command generator, the legends of
// the layout codes and the column types written for layout fields.
//
// The names are inline constants so that they are ready before any other unit's static data that
// includes this header uses them.

#include <QList>
#include <QString>
#include <QStringList>

// The register codes of each group, in block order, for X(code) macros.
#define SPED_REGISTROS_ECD(X) \
  X(0000) X(0007) X(I050) X(I051) X(I052) X(I053) X(I075) X(I100) X(I150) X(I151) X(I155) X(I157) \
  X(I200) X(I250) X(I350) X(I355) X(J005) X(J100) X(J150)

#define SPED_REGISTROS_ECF(X) \
  X(0000) X(0001) X(0010) X(0020) X(0021) X(0030) X(0035) X(0930) X(0990) X(C001) X(C040) X(C050) \
  X(C051) X(C053) X(C100) X(C150) X(C155) X(C157) X(C350) X(C355) X(C990) X(E001) X(E010) X(E015) \
  X(E020) X(E030) X(E155) X(E355) X(E990) X(J001) X(J050) X(J051) X(J053) X(J100) X(J990) X(K001) \
  X(K030) X(K155) X(K156) X(K355) X(K356) X(K915) X(K935) X(K990) X(L001) X(L030) X(L100) X(L200) \
  X(L210) X(L300) X(L990) X(M001) X(M010) X(M030) X(M300) X(M305) X(M310) X(M312) X(M315) X(M350) \
  X(M355) X(M360) X(M362) X(M365) X(M410) X(M415) X(M500) X(M990) X(N001) X(N030) X(N500) X(N600) \
  X(N610) X(N615) X(N620) X(N630) X(N650) X(N660) X(N670) X(N990) X(P001) X(P030) X(P100) X(P130) \
  X(P150) X(P200) X(P230) X(P300) X(P400) X(P500) X(P990) X(Q001) X(Q100) X(Q990) X(T001) X(T030) \
  X(T120) X(T150) X(T170) X(T181) X(T990) X(U001) X(U030) X(U100) X(U150) X(U180) X(U182) X(U990) \
  X(V001) X(V010) X(V020) X(V030) X(V100) X(V990) X(W001) X(W100) X(W200) X(W250) X(W300) X(W990) \
  X(X001) X(X280) X(X291) X(X292) X(X300) X(X310) X(X320) X(X330) X(X340) X(X350) X(X351) X(X352) \
  X(X353) X(X354) X(X355) X(X356) X(X357) X(X390) X(X400) X(X410) X(X420) X(X430) X(X450) X(X460) \
  X(X470) X(X480) X(X490) X(X500) X(X510) X(X990) X(Y001) X(Y520) X(Y540) X(Y550) X(Y560) X(Y570) \
  X(Y580) X(Y590) X(Y600) X(Y612) X(Y620) X(Y630) X(Y640) X(Y650) X(Y660) X(Y671) X(Y672) X(Y680) \
  X(Y681) X(Y682) X(Y690) X(Y720) X(Y800) X(Y990) X(9001) X(9100) X(9900) X(9990) X(9999)

#define SPED_REGISTROS_EFD_CONTRIB(X) \
  X(0000) X(0001) X(0100) X(0110) X(0111) X(0140) X(0150) X(0190) X(0200) X(0400) X(0450) X(0500) \
  X(0990) X(A001) X(A010) X(A100) X(A110) X(A990) X(A170) X(C001) X(C010) X(C100) X(C110) X(C170) \
  X(C395) X(C396) X(C500) X(C501) X(C505) X(C990) X(D001) X(D010) X(D100) X(D101) X(D105) X(D990) \
  X(F001) X(F010) X(F100) X(F150) X(F600) X(F990) X(I001) X(I010) X(I100) X(I990) X(M001) X(M100) \
  X(M105) X(M200) X(M205) X(M210) X(M500) X(M505) X(M600) X(M605) X(M610) X(M990) X(P001) X(P990) \
  X(1001) X(1300) X(1700) X(1990) X(9001) X(9900)

#define SPED_REGISTROS_EFD_ICMS(X) \
  X(0000) X(0001) X(0005) X(0015) X(0100) X(0150) X(0175) X(0190) X(0200) X(0205) X(0206) X(0210) \
  X(0220) X(0300) X(0305) X(0400) X(0450) X(0460) X(0500) X(0600) X(0990) X(B001) X(B020) X(B025) \
  X(B030) X(B035) X(B350) X(B420) X(B440) X(B460) X(B470) X(B500) X(B510) X(B990) X(C001) X(C100) \
  X(C101) X(C105) X(C110) X(C111) X(C112) X(C113) X(C114) X(C115) X(C116) X(C120) X(C130) X(C140) \
  X(C141) X(C160) X(C165) X(C170) X(C171) X(C172) X(C173) X(C174) X(C175) X(C176) X(C177) X(C178) \
  X(C179) X(C190) X(C191) X(C195) X(C197) X(C300) X(C310) X(C320) X(C321) X(C350) X(C370) X(C390) \
  X(C400) X(C405) X(C410) X(C420) X(C425) X(C460) X(C465) X(C470) X(C490) X(C495) X(C500) X(C510) \
  X(C590) X(C600) X(C601) X(C610) X(C690) X(C700) X(C790) X(C791) X(C800) X(C850) X(C860) X(C890) \
  X(C990) X(D001) X(D100) X(D101) X(D110) X(D120) X(D130) X(D140) X(D150) X(D160) X(D161) X(D162) \
  X(D170) X(D180) X(D190) X(D195) X(D197) X(D300) X(D301) X(D310) X(D350) X(D355) X(D360) X(D365) \
  X(D370) X(D390) X(D400) X(D410) X(D411) X(D420) X(D500) X(D510) X(D530) X(D590) X(D600) X(D610) \
  X(D690) X(D695) X(D696) X(D697) X(D990) X(E001) X(E100) X(E110) X(E111) X(E112) X(E113) X(E115) \
  X(E116) X(E200) X(E210) X(E220) X(E230) X(E240) X(E250) X(E300) X(E310) X(E311) X(E312) X(E313) \
  X(E316) X(E500) X(E510) X(E520) X(E530) X(E531) X(E990) X(G001) X(G110) X(G125) X(G126) X(G130) \
  X(G140) X(G990) X(H001) X(H005) X(H010) X(H020) X(H990) X(K001) X(K100) X(K200) X(K210) X(K215) \
  X(K220) X(K230) X(K235) X(K250) X(K255) X(K260) X(K265) X(K270) X(K275) X(K280) X(K290) X(K291) \
  X(K292) X(K300) X(K301) X(K302) X(K990) X(1001) X(1010) X(1100) X(1105) X(1110) X(1200) X(1210) \
  X(1300) X(1310) X(1320) X(1350) X(1360) X(1370) X(1390) X(1391) X(1400) X(1500) X(1510) X(1600) \
  X(1700) X(1710) X(1800) X(1900) X(1910) X(1920) X(1921) X(1922) X(1923) X(1925) X(1926) X(1960) \
  X(1970) X(1975) X(1980) X(1990) X(9001) X(9900) X(9990) X(9999)

// EFD Contribuições 9990 and 9999 are not in its list: their names end in a blank.

#define SPED_NOME_ECD(codigo) inline const QString reg##codigo = QStringLiteral("ECD_REG_" #codigo);
#define SPED_NOME_ECF(codigo) inline const QString reg##codigo = QStringLiteral("ECF_REG_" #codigo);
#define SPED_NOME_EFD_CONTRIB(codigo) inline const QString reg##codigo = QStringLiteral("EFD_CTRIB_" #codigo);
#define SPED_NOME_EFD_ICMS(codigo) inline const QString reg##codigo = QStringLiteral("EFD_ICMS_" #codigo);

namespace NomeTabECD {
inline const QString versao = QStringLiteral("ECD_0101_VERSAO");
inline const QString layBlocos = QStringLiteral("ECD_0105_LAYBLOCOS");
inline const QString layTabs = QStringLiteral("ECD_0108_LAYTABS");
inline const QString layCpos = QStringLiteral("ECD_0112_LAYCPOS");
inline const QString cadImporta = QStringLiteral("ECD_CADIMPORTA");
SPED_REGISTROS_ECD(SPED_NOME_ECD)
}  // namespace NomeTabECD

namespace NomeTabECF {
inline const QString versao = QStringLiteral("ECF_0101_VERSAO");
inline const QString layBlocos = QStringLiteral("ECF_0105_LAYBLOCOS");
inline const QString layTabs = QStringLiteral("ECF_0108_LAYTABS");
inline const QString layCpos = QStringLiteral("ECF_0112_LAYCPOS");
inline const QString cadImporta = QStringLiteral("ECF_1010_CADIMPORTA");
SPED_REGISTROS_ECF(SPED_NOME_ECF)
}  // namespace NomeTabECF

namespace NomeTabEfdContrib {
inline const QString cadImporta = QStringLiteral("EFD_CTRIB_0128_IMPORTA");
inline const QString texto = QStringLiteral("EFD_CTRIB_0132_TEXTO");
SPED_REGISTROS_EFD_CONTRIB(SPED_NOME_EFD_CONTRIB)
// The trailing blank belongs to these two names as the program uses them.
inline const QString reg9990 = QStringLiteral("EFD_CTRIB_9990 ");
inline const QString reg9999 = QStringLiteral("EFD_CTRIB_9999 ");
inline const QString regYYYY = QStringLiteral("EFD_CTRIB_YYYY");
}  // namespace NomeTabEfdContrib

namespace NomeTabEfdIcms {
inline const QString versao = QStringLiteral("EFD_I0_0120_VERSAO");
inline const QString layBlocos = QStringLiteral("EFD_I0_0121_BLOCOS");
inline const QString layTabs = QStringLiteral("EFD_I0_0122_TABS");
inline const QString layCpos = QStringLiteral("EFD_I0_0123_CAMPOS");
inline const QString cadImporta = QStringLiteral("EFD_I0_0128_IMPORTA");
SPED_REGISTROS_EFD_ICMS(SPED_NOME_EFD_ICMS)
inline const QString regXNAODEFIN = QStringLiteral("EFD_ICMS_XNAODEFIN");
inline const QString regXTEXTO = QStringLiteral("EFD_ICMS_XTEXTO");
}  // namespace NomeTabEfdIcms

#undef SPED_NOME_ECD
#undef SPED_NOME_ECF
#undef SPED_NOME_EFD_CONTRIB
#undef SPED_NOME_EFD_ICMS

// The codes of the layout version, block, register and field that the ECF table-command
// generator is working on.
inline QString CodVersaoAtual;
inline QString CodBlocoAtual;
inline QString CodTabAtual;
inline QString CodCampoAtual;

// Every table name of a group ("NomeTabECD", "NomeTabECF", "NomeTabEfdContrib", "NomeTabEfdIcms",
// in that order), catalogue and import-header tables first, then the registers in block order.
struct GrupoNomesTabelas {
  QString grupo;
  QStringList nomes;
};
QList<GrupoNomesTabelas> NomesTabelasPorGrupo();

// "25122019" -> "25/12/2019"; missing characters are missing, those after the eighth dropped.
QString ConverteDataDDMMAAAA(const QString& ddmmaaaa);
// An amount with two implied decimals, written back with a decimal comma: "12345" -> "123,45",
// "100" -> "1", "-250" -> "-2,5". Throws fb::Error when the text is no number.
QString ValorComDuasDecimais(const QString& texto);
// The last n characters (at most 999); empty for n <= 0.
QString DireitaTexto(const QString& texto, int n);

// Column type of a field of the ECF field list: "VARCHAR(60)", "INTEGER", "DECIMAL( 18, 2 )",
// with " NOT NULL" when the obligation says SIM. Throws fb::Error when a non-text field has no
// decimals.
QString TipoCampoLayoutEcf(const QString& tipo, const QString& tamanho, const QString& decimais,
                           const QString& obrigatoriedade);
// Column type of a field of the ECD or ECF layout catalogue: 0 text, 1 date, 2 number, 3 time.
QString TipoCampoFirebird(int tipo, int tamanho, int decimais);
int TipoLayoutEcd(const QString& texto);  // 0 for "C", 1 for anything else
// A size or decimals of a layout file: "-" and blank are 0. Throws fb::Error for anything but an
// integer (leading blanks allowed).
int TextoParaInteiro(const QString& texto);

QString LegendaTipoCampo(int codigo);
QString LegendaTiposCampoEcf();  // codes 0 to 4, one line each
void MostraLegendaTiposLinha();
void MostraLegendaObrigatoriedade();
QString LegendaTipoRegistroDma(const QString& tipo);
