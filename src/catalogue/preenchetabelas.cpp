#include "catalogue/preenchetabelas.h"

#include <QDate>
#include <algorithm>
#include <QSet>
#include <vector>

#include "catalogue/sementes_catalogo.h"
#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/gravadorlinhas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"

namespace {

// The rows a table starts with: its columns (CODIGO first) and one list of values per row,
// CODIGO 1 first.
struct Semente {
  QString tabela;
  QStringList colunas;
  std::vector<QVariantList> linhas;
};

QString utf8(const char* texto) { return QString::fromUtf8(texto); }

// The version row that the catalogue of a kind starts with.
Semente versao(const QString& tabela, const char* descricao) {
  return {tabela,
          {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("INICIO_VIGENCIA")},
          {{1, utf8(descricao), QDate(2000, 1, 1)}}};
}

Semente blocos(const QString& tabela, std::span<const BlocoSemente> lista, int largura) {
  Semente s{tabela,
            {QStringLiteral("CODIGO"), QStringLiteral("CODVERSAO"), QStringLiteral("BLOCO"), QStringLiteral("DESCRICAO")},
            {}};
  int codigo = 1;
  for (const BlocoSemente& b : lista)
    s.linhas.push_back({codigo++, 1, utf8(b.bloco), utf8(b.titulo).leftJustified(largura, QLatin1Char(' '))});
  return s;
}

Semente registrosEcd() {
  Semente s{NomeTabECD::layTabs,
            {QStringLiteral("CODIGO"), QStringLiteral("CODBLOCO"), QStringLiteral("TEXTO_REG"), QStringLiteral("NOME"),
             QStringLiteral("DESCRICAO"), QStringLiteral("OCORRENCIAS"), QStringLiteral("OBS")},
            {}};
  int codigo = 1;
  for (const RegistroSemente& r : RegistrosSementeEcd())
    s.linhas.push_back({codigo++, r.codbloco, utf8(r.reg), QStringLiteral("registro") + utf8(r.reg), utf8(r.titulo),
                        utf8(r.ocorrencias), QStringLiteral("nivel ") + utf8(r.nivel)});
  return s;
}

Semente registrosEcf() {
  Semente s{NomeTabECF::layTabs,
            {QStringLiteral("CODIGO"), QStringLiteral("CODBLOCO"), QStringLiteral("TEXTO_REG"), QStringLiteral("NOME"),
             QStringLiteral("DESCRICAO")},
            {}};
  int codigo = 1;
  for (const RegistroSemente& r : RegistrosSementeEcf()) {
    const QString reg = utf8(r.reg);
    s.linhas.push_back({codigo++, r.codbloco, reg, QStringLiteral("Registro") + reg,
                        QStringLiteral("Registro ") + reg + QStringLiteral(": ") + utf8(r.titulo)});
  }
  return s;
}

Semente registrosEfdIcms() {
  Semente s{NomeTabEfdIcms::layTabs,
            {QStringLiteral("CODIGO"), QStringLiteral("CODBLOCO"), QStringLiteral("TEXTO_REG"), QStringLiteral("DESCRICAO"),
             QStringLiteral("NOME"), QStringLiteral("NIVEL"), QStringLiteral("OCORRENCIAS")},
            {}};
  int codigo = 1;
  for (const RegistroSemente& r : RegistrosSementeEfdIcms()) {
    // The registers of blocks B to K are written with a blank after the code, those of 0, 1 and 9 without.
    const QChar bloco = QLatin1Char(r.reg[0]);
    const bool comBranco = bloco != QLatin1Char('0') && bloco != QLatin1Char('1') && bloco != QLatin1Char('9');
    s.linhas.push_back({codigo++, r.codbloco, utf8(r.reg) + (comBranco ? QStringLiteral(" ") : QString()),
                        utf8(r.titulo), QStringLiteral("A"), utf8(r.nivel), utf8(r.ocorrencias)});
  }
  return s;
}

QSet<int> codigosExistentes(fb::Transaction& t, const QString& tabela) {
  fb::Statement s(t.database(), t);
  s.prepare(QStringLiteral("SELECT CODIGO FROM ") + tabela);
  s.open();
  QSet<int> codigos;
  while (s.fetch()) codigos.insert(s.value(0).toInt());
  return codigos;
}

// Whether the seed has rows that the table lacks.
bool faltamLinhas(const Semente& semente, const QSet<int>& existentes) {
  for (const QVariantList& l : semente.linhas)
    if (!existentes.contains(l[0].toInt())) return true;
  return false;
}

// Writes the rows whose CODIGO the table lacks, in one transaction committed after the last row;
// a refused row undoes the attempt and throws the statement's error. With alvo > 0 the generator
// is then set to alvo (or past a higher code already taken), so the editors' next key is free.
void gravaSemente(fb::Database& db, const Semente& semente, const QSet<int>& existentes, int alvo) {
  fb::Transaction t(db);
  const QString sql = QStringLiteral("INSERT INTO ") + semente.tabela + QStringLiteral(" ( ") +
                      semente.colunas.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                      QStringList(semente.colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                      QStringLiteral(" )");
  int maior = 0;
  for (int c : existentes) maior = std::max(maior, c);
  {
    fb::Statement s(db, t);
    for (const QVariantList& linha : semente.linhas) {
      const int codigo = linha[0].toInt();
      maior = std::max(maior, codigo);
      if (existentes.contains(codigo)) continue;
      try {
        if (!s.prepared()) s.prepare(sql);
        s.bindAll(linha);
        s.execute();
      } catch (const std::exception& e) {
        s.free();
        t.rollback();
        const QString comando = ComandoComLiterais(sql, linha);
        auto* fe = dynamic_cast<const fb::Error*>(&e);
        throw ErroLinha(fe ? *fe : fb::Error(fb::messageOf(e)),
                        QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): ") + fb::messageOf(e) +
                            QStringLiteral("\ncomando sql: ") + comando,
                        semente.tabela, {comando});
      }
    }
  }
  t.commit();
  if (alvo > 0) AjustaGenerator(t, semente.tabela, std::max(alvo, maior));
  if (t.active()) t.commit();
}

// One table of a seeding routine: its rows, whether they are to be written, the generator after them.
struct Parte {
  Semente semente;
  bool preenche;  // the table is to be filled or completed
  int alvo;       // generator after the seed (0: left as it is)
  QSet<int> existentes;
};

// Reads what the table holds and decides: a table whose generator the seeding sets (alvo > 0) is
// filled when empty (where preencheVazia allows it) or completed while its generator stands below
// alvo, the mark of a seeding that stopped before its end; one without (alvo 0) whenever a seeded
// code is missing.
Parte parte(fb::Transaction& t, Semente semente, int alvo, bool preencheVazia = true) {
  QSet<int> existentes = codigosExistentes(t, semente.tabela);
  Parte p{std::move(semente), false, alvo, std::move(existentes)};
  if (alvo > 0)
    p.preenche = (preencheVazia && p.existentes.isEmpty()) || ValorGenerator(t, p.semente.tabela) < alvo;
  else
    p.preenche = faltamLinhas(p.semente, p.existentes);
  t.commit();
  return p;
}

// A seeding routine: its tables in order, its own prefix on any failure.
void executa(fb::Database& db, const char* rotina, const std::vector<Parte>& partes) {
  try {
    for (const Parte& p : partes)
      if (p.preenche) gravaSemente(db, p.semente, p.existentes, p.alvo);
  } catch (const std::exception& e) {
    throw fb::Error(QStringLiteral("ERRO ROTINA TdmdbMovra::") + QLatin1String(rotina) + QStringLiteral(": ") +
                    fb::messageOf(e));
  }
}

// The version row that the seeding step writes itself (ECD, EFD ICMS/IPI): a refusal is shown
// in the message window with the statement, as a command list is.
void gravaVersao(fb::Database& db, const Parte& p) {
  if (!p.preenche) return;
  try {
    gravaSemente(db, p.semente, p.existentes, p.alvo);
  } catch (const ErroLinha& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n") + e.text();
    dialogos().mostraErroSql(mens, e.comando());
    throw fb::Error(mens);
  }
}

}  // namespace

void PreencheTabelas(fb::Database& db) {
  try {
    fb::Transaction t(db);
    // ECF: the version and the blocks, then the registers. All three are read before the version
    // row is written: emptied blocks and registers are refilled only together with the version.
    const Parte versaoEcf = parte(t, versao(NomeTabECF::versao, "Versao Inicial"), 1);
    const bool versaoVazia = versaoEcf.existentes.isEmpty();
    const Parte blocosEcf = parte(t, blocos(NomeTabECF::layBlocos, BlocosSementeEcf(), 0), 17, versaoVazia);
    const Parte tabsEcf = parte(t, registrosEcf(), 176, versaoVazia);
    executa(db, "PreencheTabBlocosECF", {versaoEcf, blocosEcf});
    executa(db, "PreencheTabBlocoTabsECF", {tabsEcf});

    // ECD: each table on its own (both routines report under one name).
    gravaVersao(db, parte(t, versao(NomeTabECD::versao, "Versao Inicial da ECD"), 1));
    executa(db, "PreencheTabBlocosEcd", {parte(t, blocos(NomeTabECD::layBlocos, BlocosSementeEcd(), 0), 5)});
    executa(db, "PreencheTabBlocosEcd", {parte(t, registrosEcd(), 63)});

    // EFD ICMS/IPI: browsed only, never edited; its generators stay at 0.
    gravaVersao(db, parte(t, versao(NomeTabEfdIcms::versao, "Versao Inicial da EFD ICMS/IPI"), 0));
    executa(db, "PreencheTabBlocosEfdIcms", {parte(t, blocos(NomeTabEfdIcms::layBlocos, BlocosSementeEfdIcms(), 52), 0)});
    executa(db, "PreencheTabTabelasEfdIcms", {parte(t, registrosEfdIcms(), 0)});
  } catch (const std::exception& e) {
    throw fb::Error(QStringLiteral("ERRO ROTINA TdmdbMovra::PreencheTabelas: ") + fb::messageOf(e));
  }
}

namespace {
// At every opening, after the late columns, on the connection being opened.
const bool registrado = (RegistraPassoAbertura(20,
                                               [] {
                                                 if (!IbTabMovra.db) throw fb::Error(QStringLiteral("banco de dados não conectado"));
                                                 PreencheTabelas(*IbTabMovra.db);
                                               }),
                         true);
}  // namespace
