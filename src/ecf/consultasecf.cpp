#include "ecf/consultasecf.h"

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"
#include "core/ordemconsulta.h"
#include "core/rotinasgerais.h"
#include "fb/error.h"

namespace {

// One item of a select list: the expression and, when it has one, its alias.
struct Coluna {
  QString expressao;
  QString apelido;
  // The name the grid shows: the alias, or the column's name without its table.
  QString nome() const { return apelido.isEmpty() ? expressao.section(QLatin1Char('.'), -1) : apelido; }
};

QStringList linhasSelect(const QList<Coluna>& colunas) {
  QStringList l{QStringLiteral("SELECT ")};
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    const Coluna& c = colunas[i];
    l << c.expressao + (c.apelido.isEmpty() ? QString() : QLatin1Char(' ') + c.apelido) +
             (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
  }
  return l;
}

// The order line: the consultation's own order, or the columns named in ordem, every one of them
// a column of the select list, sorted by its position so that a name that several joined tables
// share is never ambiguous.
QString linhaOrdem(const QList<Coluna>& colunas, const QString& ordem, const QString& padrao) {
  if (Apara(ordem).isEmpty()) return QStringLiteral("ORDER BY ") + padrao;
  QStringList nomes;
  for (const Coluna& c : colunas) nomes << c.nome().toUpper();
  return LinhaOrdemVerificada(ordem, nomes, true);
}

// A key typed as text (an import, a period): a whole number, bound as one.
QVariant chave(const QString& texto, const QString& oQue) {
  const QString t = Apara(texto);
  bool ok = false;
  t.toLongLong(&ok);
  if (!ok) throw fb::Error(QStringLiteral("código de %1 inválido: \"%2\"").arg(oQue, texto));
  return ValorChave(t);
}

QVariant importacao(const QString& codimporta) {
  if (Apara(codimporta).isEmpty())
    throw fb::Error(QStringLiteral("nenhuma importação escolhida: escolha um arquivo em \"VER TABELAS IMPORTADAS\" "
                                   "ou importe um arquivo ECF."));
  return chave(codimporta, QStringLiteral("importação"));
}

// The steps of every consultation: the statement is written (a wrong import, period, sort or
// variant refuses it with the routine's prefix), then opened through the pool.
template <class Escreve>
DataSource* abre(TdmdbMovra& dm, const QString& prefixo, Escreve escreve) {
  QStringList linhas;
  QVariantList valores;
  try {
    escreve(linhas, valores);
  } catch (const std::exception& e) {
    throw fb::Error(prefixo + fb::messageOf(e));
  }
  return dm.AbreConsultaPadrao(prefixo, linhas, valores);
}

QString prefixo(const char* metodo) {
  return QStringLiteral("erro rotina TdmdbMovra::") + QLatin1String(metodo) + QStringLiteral(": ");
}

// An account code as a number where it is a whole number that an INTEGER holds; other codes
// ("1.01.02", or past 2^31) give NULL and are sorted by their text.
QString contaInteira(const QString& coluna) {
  const QString t = QStringLiteral("TRIM( ") + coluna + QStringLiteral(" )");
  return QStringLiteral("CASE WHEN ") + t + QStringLiteral(" SIMILAR TO '[0-9]{1,9}' OR ( ") + t +
         QStringLiteral(" SIMILAR TO '[0-9]{10}' AND ") + t + QStringLiteral(" <= '2147483647' ) THEN CAST( ") + t +
         QStringLiteral(" AS INTEGER ) END");
}

// The row of the chart a (table tabela, joined on the account and the import) that is in
// force at the file's line linha: the last row of its account before that line. A file that
// recovers several ECDs (C040) holds a chart for each, with the same codes; a balance line takes
// its names from the chart that precedes it, so no line shows once per chart.
QString contaEmVigor(const QString& tabela, const QString& a, const QString& linha) {
  return a + QStringLiteral(".LINHA_TXT < ") + linha + QStringLiteral(" AND NOT EXISTS ( SELECT 1 FROM ") + tabela +
         QStringLiteral(" X WHERE X.COD_CTA = ") + a + QStringLiteral(".COD_CTA AND X.CODIMPORTA = ") + a +
         QStringLiteral(".CODIMPORTA AND X.LINHA_TXT > ") + a + QStringLiteral(".LINHA_TXT AND X.LINHA_TXT < ") + linha +
         QStringLiteral(" )");
}

// A balance register with the chart that names its accounts and the register of its periods.
struct Balanco {
  QString saldos, contas, periodos;
  bool plano;  // a chart of accounts (CTA, COD_CTA_SUP); else the mapped accounts of E015
  bool linha;  // the balance table keeps the line's number
};

const Balanco& balanco(int qual) {
  static const Balanco k155{NomeTabECF::regK155, NomeTabECF::regJ050, NomeTabECF::regK030, true, true};
  static const Balanco c155{NomeTabECF::regC155, NomeTabECF::regC050, NomeTabECF::regC150, true, true};
  static const Balanco e155{NomeTabECF::regE155, NomeTabECF::regE015, NomeTabECF::regE030, false, false};
  switch (qual) {
    case int(BalancoEcf::K155):
      return k155;
    case int(BalancoEcf::C155):
      return c155;
    case int(BalancoEcf::E155):
      return e155;
  }
  throw fb::Error(QStringLiteral("parametro qual tabela não previsto ( %1 )").arg(qual));
}

// The variant qual, refused before any statement is written when it is none of the three.
const Balanco& balancoDe(const char* metodo, int qual) {
  try {
    return balanco(qual);
  } catch (const std::exception& e) {
    throw fb::Error(prefixo(metodo) + fb::messageOf(e));
  }
}

enum class Forma { K155, K355, Balanco };

// The balance lines of one import (of one period) with the names of their account (B) and of
// its superior account (C), both of the same import.
DataSource* saldos(TdmdbMovra& dm, const char* metodo, const Balanco& b, Forma forma, const QString& codimporta,
                   const QString& codperiodo, const QString& ordem) {
  return abre(dm, prefixo(metodo), [&](QStringList& linhas, QVariantList& valores) {
    const Coluna codCcus{QStringLiteral("A.COD_CCUS"), {}};
    const Coluna superior = b.plano ? Coluna{QStringLiteral("B.COD_CTA_SUP"), {}}
                                    : Coluna{QStringLiteral("CAST( NULL AS VARCHAR(1) )"), QStringLiteral("COD_CTA_SUP")};
    QList<Coluna> c{{QStringLiteral("A.CODIGO"), {}},
                    {QStringLiteral("A.CODIMPORTA"), {}},
                    {QStringLiteral("A.CODPERIODO"), {}},
                    {QStringLiteral("A.COD_CTA"), {}},
                    {b.plano ? QStringLiteral("C.CTA") : QStringLiteral("CAST( NULL AS VARCHAR(1) )"),
                     QStringLiteral("CTA_SINTETICA")},
                    {b.plano ? QStringLiteral("B.CTA") : QStringLiteral("B.DESC_CTA"), QStringLiteral("CTA_ANALITICA")}};
    if (forma != Forma::K355)
      c << Coluna{QStringLiteral("A.VL_SLD_INI"), {}} << Coluna{QStringLiteral("A.IND_VL_SLD_INI"), {}}
        << Coluna{QStringLiteral("A.VL_DEB"), {}} << Coluna{QStringLiteral("A.VL_CRED"), {}};
    c << Coluna{QStringLiteral("A.VL_SLD_FIN"), {}} << Coluna{QStringLiteral("A.IND_VL_SLD_FIN"), {}}
      << (b.linha ? Coluna{QStringLiteral("A.LINHA_TXT"), {}}
                  : Coluna{QStringLiteral("CAST( NULL AS INTEGER )"), QStringLiteral("LINHA_TXT")})
      << Coluna{QStringLiteral("A.REG"), {}};
    switch (forma) {
      case Forma::K155:
        c << codCcus << superior;
        break;
      case Forma::K355:
        c << Coluna{QStringLiteral("B.CODIGO"), QStringLiteral("CODIGO_J050")} << codCcus << superior;
        break;
      case Forma::Balanco:
        c << superior << codCcus;
        break;
    }
    const QVariant imp = importacao(codimporta);
    const QVariant periodo = Apara(codperiodo).isEmpty() ? QVariant() : chave(codperiodo, QStringLiteral("período"));
    const QString ordemLinha = linhaOrdem(
        c, ordem, forma == Forma::K355 ? QStringLiteral("A.CODPERIODO,B.CODIGO") : QStringLiteral("A.CODIGO"));

    linhas = linhasSelect(c);
    linhas << QStringLiteral("FROM ") + b.saldos + QStringLiteral(" A")
           << QStringLiteral("LEFT OUTER JOIN ") + b.contas + QStringLiteral(" B");
    if (b.plano) {
      // The line's account and its superior account, both of the chart in force at the line.
      linhas << QStringLiteral("    ON ( B.COD_CTA = A.COD_CTA AND B.CODIMPORTA = A.CODIMPORTA")
             << QStringLiteral("         AND ") + contaEmVigor(b.contas, QStringLiteral("B"), QStringLiteral("A.LINHA_TXT")) +
                    QStringLiteral(" )")
             << QStringLiteral("LEFT OUTER JOIN ") + b.contas + QStringLiteral(" C")
             << QStringLiteral("    ON ( C.COD_CTA = B.COD_CTA_SUP AND C.CODIMPORTA = B.CODIMPORTA")
             << QStringLiteral("         AND ") + contaEmVigor(b.contas, QStringLiteral("C"), QStringLiteral("A.LINHA_TXT")) +
                    QStringLiteral(" )");
    } else {
      // E015 maps an account with its cost centre.
      linhas << QStringLiteral(
          "    ON ( B.COD_CTA = A.COD_CTA AND B.COD_CCUS IS NOT DISTINCT FROM A.COD_CCUS AND B.CODIMPORTA = "
          "A.CODIMPORTA )");
    }
    linhas << QStringLiteral("WHERE ( ") << QStringLiteral("    ( A.CODIMPORTA = ? )");
    valores << imp;
    if (!periodo.isNull()) {
      linhas << QStringLiteral("    AND ( A.CODPERIODO = ? )");
      valores << periodo;
    }
    linhas << QStringLiteral(" ) ") << ordemLinha;
  });
}

void periodos(TdmdbMovra& dm, const char* metodo, const QString& tabela, const QString& codimporta,
              QStringList& lista) {
  DataSource* s = abre(dm, prefixo(metodo), [&](QStringList& linhas, QVariantList& valores) {
    valores << importacao(codimporta);
    linhas << QStringLiteral("SELECT ") << QStringLiteral("CODIGO, DT_INI, DT_FIN")
           << QStringLiteral("FROM ") + tabela << QStringLiteral("WHERE CODIMPORTA = ?")
           << QStringLiteral("ORDER BY CODIGO");
  });
  fb::Query* q = s->dataSet();
  const auto data = [q](const char* campo) {
    const QVariant v = q->fieldValue(QLatin1String(campo));
    return v.isNull() ? QString() : NumeroComZerosEsquerda(v.toLongLong(), 8);
  };
  QStringList novos;
  try {
    for (q->first(); !q->eof(); q->next())
      novos << q->fieldText(QStringLiteral("CODIGO")) + QStringLiteral("|  ") + data("DT_INI") +
                   QStringLiteral(" | ") + data("DT_FIN");
  } catch (...) {
    dm.FechaQueryGenerico(s);
    throw;
  }
  dm.FechaQueryGenerico(s);
  lista = novos;
}

}  // namespace

DataSource* Compara_C155_E155_K155(TdmdbMovra& dm, const QString& codimporta, const QString& ordem) {
  return abre(dm, prefixo("Compara_C155_E155_K155") + QLatin1Char('\n'), [&](QStringList& linhas, QVariantList& valores) {
    const QList<Coluna> c{{QStringLiteral("A.CODIMPORTA"), {}},
                          {QStringLiteral("A.REG"), {}},
                          {contaInteira(QStringLiteral("A.COD_CTA")), QStringLiteral("COD_CTA_INT")},
                          {QStringLiteral("A.COD_CTA"), {}},
                          {QStringLiteral("B.CTA"), {}},
                          {QStringLiteral("A.VL_SLD_INI"), {}},
                          {QStringLiteral("A.IND_VL_SLD_INI"), {}},
                          {QStringLiteral("A.VL_DEB"), {}},
                          {QStringLiteral("A.VL_CRED"), {}},
                          {QStringLiteral("A.VL_SLD_FIN"), {}},
                          {QStringLiteral("A.IND_VL_SLD_FIN"), {}}};
    const QVariant imp = importacao(codimporta);
    const QString ordemLinha = linhaOrdem(c, ordem, QStringLiteral("COD_CTA_INT NULLS LAST,A.COD_CTA,A.REG,A.CODPERIODO"));
    linhas = linhasSelect(c);
    linhas << QStringLiteral("FROM") << QStringLiteral("(") << QString();
    const QString saldos[] = {NomeTabECF::regC155, NomeTabECF::regE155, NomeTabECF::regK155};
    for (const QString& t : saldos) {
      if (t != saldos[0]) linhas << QString() << QStringLiteral("UNION ALL") << QString();
      // The period orders an account's lines of one register, the line number finds the chart in
      // force (neither is shown); E155 keeps no line number: after block C, it takes the last chart.
      linhas << QStringLiteral("SELECT") << QStringLiteral("CODIMPORTA,") << QStringLiteral("CODPERIODO,")
             << (t == NomeTabECF::regE155 ? QStringLiteral("CAST( NULL AS INTEGER ) LINHA_TXT,")
                                          : QStringLiteral("LINHA_TXT,"))
             << QStringLiteral("REG,")
             << QStringLiteral("COD_CTA,") << QStringLiteral("VL_SLD_INI,") << QStringLiteral("IND_VL_SLD_INI,")
             << QStringLiteral("VL_DEB,") << QStringLiteral("VL_CRED,") << QStringLiteral("VL_SLD_FIN,")
             << QStringLiteral("IND_VL_SLD_FIN") << QStringLiteral("FROM ") + t
             << QStringLiteral("WHERE CODIMPORTA = ?");
      valores << imp;
    }
    linhas << QStringLiteral(") A") << QStringLiteral("LEFT OUTER JOIN ") + NomeTabECF::regC050 + QStringLiteral(" B")
           << QStringLiteral("ON( B.COD_CTA = A.COD_CTA AND B.CODIMPORTA = A.CODIMPORTA")
           << QStringLiteral("    AND ") +
                  contaEmVigor(NomeTabECF::regC050, QStringLiteral("B"), QStringLiteral("COALESCE( A.LINHA_TXT, 2147483647 )")) +
                  QStringLiteral(" )")
           << ordemLinha;
  });
}

DataSource* VinculaPlanoReferencialECF(TdmdbMovra& dm, const QString& codimporta, const QString& ordem) {
  return abre(dm, prefixo("VinculaPlanoReferencialECF"), [&](QStringList& linhas, QVariantList& valores) {
    const QList<Coluna> c{{QStringLiteral("A.IX_CTA_ANALITICA"), {}},
                          {QStringLiteral("A.REG"), {}},
                          {QStringLiteral("A.DT_ALT"), {}},
                          {QStringLiteral("A.COD_NAT"), {}},
                          {QStringLiteral("A.IND_CTA"), {}},
                          {QStringLiteral("A.NIVEL"), {}},
                          {contaInteira(QStringLiteral("A.COD_CTA")), QStringLiteral("COD_CTA_INT")},
                          {QStringLiteral("A.COD_CTA"), {}},
                          {QStringLiteral("A.COD_CTA_SUP"), {}},
                          {QStringLiteral("A.CTA"), {}},
                          {QStringLiteral("B.COD_CTA_REF"), {}},
                          {QStringLiteral("B.COD_CCUS"), {}},
                          {QStringLiteral("A.LINHA_TXT"), {}},
                          {QStringLiteral("B.IX_CTA_ANALITICA"), QStringLiteral("IX_CTA_ANALITICA_J051")},
                          {QStringLiteral("B.REG"), QStringLiteral("REG_EM_J051")},
                          {QStringLiteral("B.LINHA_TXT"), QStringLiteral("LINHA_TXT_J051")},
                          {QStringLiteral("A.CONTROLE"), {}},
                          {QStringLiteral("A.CODIGO"), {}},
                          {QStringLiteral("A.CODIMPORTA"), {}},
                          {QStringLiteral("B.CODIGO"), QStringLiteral("COD_J051")},
                          {QStringLiteral("B.CODIMPORTA"), QStringLiteral("CODIMPORTA_J051")},
                          {QStringLiteral("B.CONTROLE"), QStringLiteral("CONTROLE_J051")}};
    valores << importacao(codimporta);
    const QString ordemLinha = linhaOrdem(c, ordem, QStringLiteral("A.CODIGO"));
    // A J051 line belongs to the analytic account before it in the same file; one that came
    // before any analytic account (number 0) belongs to no account.
    linhas = linhasSelect(c);
    linhas << QStringLiteral("FROM ") + NomeTabECF::regJ050 + QStringLiteral(" A")
           << QStringLiteral("LEFT OUTER JOIN ") + NomeTabECF::regJ051 + QStringLiteral(" B")
           << QStringLiteral("    ON ( B.IX_CTA_ANALITICA = A.IX_CTA_ANALITICA AND B.CODIMPORTA = A.CODIMPORTA")
           << QStringLiteral("         AND A.IX_CTA_ANALITICA > 0 )")
           << QStringLiteral("WHERE A.CODIMPORTA = ?") << ordemLinha;
  });
}

DataSource* CsECF_K155(TdmdbMovra& dm, const QString& codimporta, const QString& codperiodo, const QString& ordem) {
  return saldos(dm, "CsECF_K155", balanco(int(BalancoEcf::K155)), Forma::K155, codimporta, codperiodo, ordem);
}

DataSource* CsECF_K355(TdmdbMovra& dm, const QString& codimporta, const QString& codperiodo, const QString& ordem) {
  static const Balanco k355{NomeTabECF::regK355, NomeTabECF::regJ050, NomeTabECF::regK030, true, true};
  return saldos(dm, "CsECF_K355", k355, Forma::K355, codimporta, codperiodo, ordem);
}

DataSource* CsECF_Balanco(TdmdbMovra& dm, const QString& codimporta, int qual, const QString& codperiodo,
                          const QString& ordem) {
  return saldos(dm, "CsECF_Balanco", balancoDe("CsECF_Balanco", qual), Forma::Balanco, codimporta, codperiodo,
                ordem);
}

void CsPeriodosEcf_K010(TdmdbMovra& dm, const QString& codimporta, QStringList& lista) {
  periodos(dm, "CsPeriodosEcf_K010", NomeTabECF::regK030, codimporta, lista);
}

void CsPeriodosEcf_Balanco(TdmdbMovra& dm, const QString& codimporta, int qual, QStringList& lista) {
  periodos(dm, "CsPeriodosEcf_Balanco", balancoDe("CsPeriodosEcf_Balanco", qual).periodos, codimporta, lista);
}

QString CodigoDoPeriodo(const QString& item) {
  const qsizetype barra = item.indexOf(QLatin1Char('|'));
  return barra < 0 ? QString() : Apara(item.left(barra));
}
