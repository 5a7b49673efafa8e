#include "core/tibtabmovra.h"

#include <QFile>
#include <QSet>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"

TIbTabMovra IbTabMovra;

namespace {

// The 563 expected tables, in creation order.
QStringList tabelasEsperadas() {
  QStringList l;
  l << "DMA_101_LAYOUT_CPOS" << "DMA_102_LAYOUT_TAB" << "DMA_111_IMPORTA" << "DMA_112_NAOPREVISTO";
  l << NomesComPrefixo("DMA_REG", "00 01 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 30 31 99");
  l << "ECD_0001_REGRASVALID" << "ECD_0101_VERSAO" << "ECD_0105_LAYBLOCOS" << "ECD_0108_LAYTABS"
    << "ECD_0109_VALIDA_TAB" << "ECD_0110_NOTAS_TAB" << "ECD_0112_LAYCPOS";
  l << "ECD_CADIMPORTA";
  l << NomesComPrefixo("ECD_REG_", "0000 0007 I050 I051 I052 I053 I075 I100 I150 I151 I155 I157 I200 I250 I350 I355 J005 J100 J150");
  l << "ECF_0101_VERSAO" << "ECF_0105_LAYBLOCOS" << "ECF_0108_LAYTABS" << "ECF_0112_LAYCPOS" << "ECF_0201_RVALID11";
  l << "ECF_1010_CADIMPORTA" << "ECF_1020_ORDEM_REGS";
  l << NomesComPrefixo("ECF_REG_",
             "0000 0001 0010 0020 0021 0030 0035 0930 0990 9001 9100 9900 9990 9999 C001 C040 C050 C051 C053 C100 "
             "C150 C155 C157 C350 C355 C990 E001 E010 E015 E020 E030 E155 E355 E990 J001 J050 J051 J053 J100 J990 "
             "K001 K030 K155 K156 K355 K356 K915 K935 K990 L001 L030 L100 L200 L210 L300 L990 M001 M010 M030 M300 "
             "M305 M310 M312 M315 M350 M355 M360 M362 M365 M410 M415 M500 M990 N001 N030 N500 N600 N610 N615 N620 "
             "N630 N650 N660 N670 N990 P001 P030 P100 P130 P150 P200 P230 P300 P400 P500 P990 Q001 Q100 Q990 T001 "
             "T030 T120 T150 T170 T181 T990 U001 U030 U100 U150 U180 U182 U990 V001 V010 V020 V030 V100 V990 W001 "
             "W100 W200 W250 W300 W990 X001 X280 X291 X292 X300 X310 X320 X330 X340 X350 X351 X352 X353 X354 X355 "
             "X356 X357 X390 X400 X410 X420 X430 X450 X460 X470 X480 X490 X500 X510 X990 Y001 Y520 Y540 Y550 Y560 "
             "Y570 Y580 Y590 Y600 Y612 Y620 Y630 Y640 Y650 Y660 Y671 Y672 Y680 Y681 Y682 Y690 Y720 Y800 Y990");
  l << "EFDCT_TAB_0_CATALOGO" << "EFDCT_TAB_4_3_18" << "EFDCT_TAB_4_3_3" << "EFDCT_TAB_4_3_4";
  l << "EFD_CTRIB_0120_VER" << "EFD_CTRIB_0121_BLOCOS" << "EFD_CTRIB_0122_TABS" << "EFD_CTRIB_0123_CAMPOS";
  l << "EFD_CTRIB_0128_IMPORTA" << "EFD_CTRIB_0132_TEXTO";
  l << NomesComPrefixo("EFD_CTRIB_",
             "0000 0001 0100 0110 0111 0140 0150 0190 0200 0400 0450 0500 0990 A001 A010 A100 A110 A170 A990 C001 "
             "C010 C100 C110 C170 C395 C396 C500 C501 C505 C990 D001 D010 D100 D101 D105 D990 F001 F010 F100 F150 "
             "F600 F990 I001 I010 I100 I990 M001 M100 M105 M200 M205 M210 M500 M505 M600 M605 M610 M990 P001 P990 "
             "1001 1300 1700 1990 9001 9900 9990 9999 YYYY");
  l << "EFD_I0_0120_VERSAO" << "EFD_I0_0121_BLOCOS" << "EFD_I0_0122_TABS" << "EFD_I0_0123_CAMPOS";
  l << "EFD_I0_0128_IMPORTA";
  l << NomesComPrefixo("EFD_ICMS_",
             "0000 0001 0005 0015 0100 0150 0175 0190 0200 0205 0206 0210 0220 0300 0305 0400 0450 0460 0500 0600 "
             "0990 1001 1010 1100 1105 1110 1200 1210 1300 1310 1320 1350 1360 1370 1390 1391 1400 1500 1510 1600 "
             "1700 1710 1800 1900 1910 1920 1921 1922 1923 1925 1926 1960 1970 1975 1980 1990 9001 9900 9990 9999 "
             "B001 B020 B025 B030 B035 B350 B420 B440 B460 B470 B500 B510 B990 C001 C100 C101 C105 C110 C111 C112 "
             "C113 C114 C115 C116 C120 C130 C140 C141 C160 C165 C170 C171 C172 C173 C174 C175 C176 C177 C178 C179 "
             "C190 C191 C195 C197 C300 C310 C320 C321 C350 C370 C390 C400 C405 C410 C420 C425 C460 C465 C470 C490 "
             "C495 C500 C510 C590 C600 C601 C610 C690 C700 C790 C791 C800 C850 C860 C890 C990 D001 D100 D101 D110 "
             "D120 D130 D140 D150 D160 D161 D162 D170 D180 D190 D195 D197 D300 D301 D310 D350 D355 D360 D365 D370 "
             "D390 D400 D410 D411 D420 D500 D510 D530 D590 D600 D610 D690 D695 D696 D697 D990 E001 E100 E110 E111 "
             "E112 E113 E115 E116 E200 E210 E220 E230 E240 E250 E300 E310 E311 E312 E313 E316 E500 E510 E520 E530 "
             "E531 E990 G001 G110 G125 G126 G130 G140 G990 H001 H005 H010 H020 H030 H990 K001 K100 K200 K210 K215 "
             "K220 K230 K235 K250 K255 K260 K265 K270 K275 K280 K290 K291 K292 K300 K301 K302 K990 YYYY XNAODEFIN "
             "XTEXTO");
  l << "SQLUSER_01_CAD" << "SQLUSER_02_DET";
  return l;
}

// The SQL builder's two tables of saved queries (no CONTROLE column).
const RegistroTabelas tabelasSqlUser{
    {"SQLUSER_01_CAD",
     {"CODIGO INTEGER NOT NULL, ", "TITULO VARCHAR( 80 ), ", "DESCRICAO VARCHAR( 1000 ), ", "CODGRUPO INTEGER"},
     {}},
    {"SQLUSER_02_DET",
     {"CODIGO INTEGER NOT NULL, ", "CODCADASTRO INTEGER, ", "DESCRICAO VARCHAR( 1000 ), ", "ITEMGRUPO INTEGER, ",
      "TEXTOSQL VARCHAR( 20000 )"},
     {}},
};

QSet<QString> nomesDoCatalogo(fb::Transaction& tr, const char* sql) {
  fb::Statement s(tr.database(), tr);
  s.prepare(QString::fromLatin1(sql));
  s.open();
  QSet<QString> r;
  while (s.fetch()) r.insert(s.value(0).toString().trimmed());
  return r;
}

}  // namespace

TIbTabMovra::TIbTabMovra() : TabEsperadas(tabelasEsperadas()) {}

bool TIbTabMovra::ServidorEhLocal(const QString& s) {
  return s.toUpper() == QStringLiteral("LOCALHOST") || s.isEmpty() || s == QStringLiteral("127.0.0.1");
}

QString TIbTabMovra::PegaDiretorio() {
  if (diretorio.isEmpty()) diretorio = DiretorioPrograma() + QStringLiteral("/DADOS");
  if (!ExisteDiretorio(diretorio)) CriaDiretorio(diretorio);
  return diretorio;
}

QString TIbTabMovra::PegaArquivo() {
  if (arquivo.isEmpty()) arquivo = QStringLiteral("DBMOVRA.GDB");
  return arquivo;
}

QString TIbTabMovra::PegaCaminhoArquivo() { return PegaDiretorio() + QLatin1Char('/') + PegaArquivo(); }

QString TIbTabMovra::PegaDatabaseName() {
  QString caminho = PegaCaminhoArquivo();
  return ServidorEhLocal(servidor) ? caminho : servidor + QLatin1Char(':') + caminho;
}

void TIbTabMovra::ddl(const QString& sql) {
  ++ComandosDdl;
  ExecutaComando(*tr, sql);
}

void TIbTabMovra::ExecutaSql(const QString& sql) {
  ddl(sql);
  tr->commitRetaining();
}

bool TIbTabMovra::ExisteDominio(const QString& nome) {
  fb::Statement s(*db, *tr);
  s.prepare(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$FIELDS WHERE RDB$FIELD_NAME = ?"));
  s.bind(0, nome);
  s.open();
  return s.fetch();
}

void TIbTabMovra::CriaDominios() {
  if (!ExisteDominio(QStringLiteral("CAMPOVALOR"))) ExecutaSql(QStringLiteral("CREATE DOMAIN CAMPOVALOR AS NUMERIC( 16, 2 );"));
  if (!ExisteDominio(QStringLiteral("CAMPOALIQUOTA")))
    ExecutaSql(QStringLiteral("CREATE DOMAIN CAMPOALIQUOTA AS NUMERIC( 8, 4 );"));
}

void TIbTabMovra::CriaDominiosNovos() {
  ddl(QStringLiteral("CREATE DOMAIN CAMPOVALOR AS NUMERIC(16,2)"));
  ddl(QStringLiteral("CREATE DOMAIN CAMPOALIQUOTA AS NUMERIC(8,4)"));
  tr->commit();
  tr->start();
  ++Commits;
}

QString TIbTabMovra::PegaCaminhoTemporario() { return PegaCaminhoArquivo() + QStringLiteral(".criando"); }

bool TIbTabMovra::ConectaOuCriaBanco(const std::function<void()>& completaNovo) {
  if (!db) throw fb::Error(QStringLiteral("Objeto db está nulo"));
  if (!tr) throw fb::Error(QStringLiteral("Objeto tr está nulo"));
  if (tr->active()) tr->rollback();
  db->detach();
  // The database is created only when it does not exist: any other failure to connect (a wrong
  // password, a damaged file, a stopped server) is reported as it is.
  if (ServidorEhLocal(servidor)) {
    if (!ExisteArquivo(PegaCaminhoArquivo())) {
      criaBancoLocal(completaNovo);
      return true;
    }
    conecta(PegaDatabaseName());
  } else {
    try {
      conecta(PegaDatabaseName());
    } catch (const fb::DatabaseNotFound&) {
      criaBancoRemoto(completaNovo);
      return true;
    }
  }
  tr->start();
  try {
    CriaTabelasFaltantes();
  } catch (const std::exception& e) {
    // Its data are untouched: a table creation undoes itself. A kill of the engine in the middle
    // of one can still leave the file refusing every later creation of tables; a backup and
    // restore mends that, and the message says how.
    throw fb::Error(QStringLiteral("o banco de dados %1 abriu, mas não pôde ser completado: %2\n\n%3")
                        .arg(PegaDatabaseName(), fb::messageOf(e), TextoReparo(PegaDatabaseName())));
  }
  // A creation on a server that was interrupted (the program killed) left forced writes off: the
  // opening that completes the tables switches them on.
  if (TabelasCriadas > 0 && !ServidorEhLocal(servidor)) {
    fb::Statement s(*db, *tr);
    s.prepare(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    s.open();
    const bool desligada = s.fetch() && s.value(0).toInt() == 0;
    s.free();
    if (desligada) {
      tr->commit();
      db->detach();
      db->attach(PegaDatabaseName(), usuario, senha, fb::ForcedWrites::On);
      tr->start();
    }
  }
  return false;
}

QString TextoReparo(const QString& arquivo) {
  return QStringLiteral(
             "Os dados já gravados não foram alterados. Se o erro se repetir a cada abertura, o arquivo fica sadio com "
             "uma cópia de segurança seguida de restauração, feitas com as ferramentas do próprio Firebird e com o "
             "programa fechado: gbak -b -user SYSDBA \"%1\" copia.fbk, depois gbak -c -user SYSDBA copia.fbk "
             "novo.gdb, e o novo arquivo no lugar do original.")
      .arg(arquivo);
}

fb::Error TIbTabMovra::explica(const fb::Error& e) const {
  const long isc_login = 335544472L, isc_network_error = 335544721L, isc_bad_dpb_content = 335544325L;
  QString o;
  if (e.code() == isc_login)
    o = QStringLiteral("o servidor %1 recusou o usuário \"%2\" ou a senha: confira USUARIO e SENHA na seção CONEXAO do "
                       "arquivo de configuração (ou ISC_USER e ISC_PASSWORD).")
            .arg(servidor, usuario);
  else if (e.code() == isc_network_error)
    o = QStringLiteral("não foi possível falar com o servidor %1: confira SERVIDOR na seção CONEXAO do arquivo de "
                       "configuração e se o Firebird está rodando nele.")
            .arg(servidor);
  else if (e.code() == isc_bad_dpb_content && e.text().contains(QStringLiteral("CHARACTER SET WIN1252")))
    // The engine ignores its character-set module when it is reached through a symbolic link.
    o = QStringLiteral("o Firebird que abre o banco de dados não conhece o conjunto de caracteres WIN1252: falta a ele o "
                       "módulo intl/libfbintl.so, ou este é um link simbólico, que o Firebird recusa.");
  else
    return e;
  return fb::Error(o + QLatin1Char('\n') + e.text(), e.code());
}

void TIbTabMovra::conecta(const QString& nome) {
  try {
    db->attach(nome, usuario, senha);
  } catch (const fb::DatabaseNotFound&) {
    throw;
  } catch (const fb::Error& e) {
    throw explica(e);
  }
}

void TIbTabMovra::criaConteudo(const std::function<void()>& completa) {
  tr->start();
  CriaTodasTabelas();
  if (completa) completa();
  tr->commit();
}

void TIbTabMovra::avisaCriado(const QString& nome) {
  tr->start();
  dialogos().mostraMensagem(QStringLiteral("banco de dados ") + nome + QStringLiteral(" criado"));
}

namespace {

// Writes to the disk what the system still holds of a file (or a folder's entries).
void sincroniza(const QString& caminho) {
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  Q_UNUSED(caminho);
#endif
}

fb::Error falhaNaCriacao(const QString& nome, const std::exception& e) {
  return fb::Error(QStringLiteral("o banco de dados %1 não pôde ser criado; nada ficou no lugar dele e a próxima "
                                  "abertura tenta de novo: %2")
                       .arg(nome, fb::messageOf(e)));
}

}  // namespace

void TIbTabMovra::criaBancoLocal(const std::function<void()>& completa) {
  const QString final = PegaCaminhoArquivo(), temporario = PegaCaminhoTemporario();
  try {
    // What an interrupted creation left is never a database: it is built again.
    if (ExisteArquivo(temporario) && !QFile::remove(temporario))
      throw fb::Error(QStringLiteral("o arquivo %1, deixado por uma criação interrompida, não pôde ser removido")
                          .arg(temporario));
    db->create(temporario, usuario, senha, 4096, fb::ForcedWrites::Off);
    criaConteudo(completa);
    db->detach();
    // Forced writes on, the pages on the disk, then the name: the file is whole before it has it.
    db->attach(temporario, usuario, senha, fb::ForcedWrites::On);
    db->detach();
    sincroniza(temporario);
    if (!QFile::rename(temporario, final))
      throw fb::Error(QStringLiteral("o arquivo %1 não pôde receber o nome %2").arg(temporario, final));
    sincroniza(PegaDiretorio());
  } catch (const std::exception& e) {
    try {
      if (tr->active()) tr->rollback();
      db->detach();
    } catch (...) {
    }
    QFile::remove(temporario);
    throw falhaNaCriacao(final, e);
  }
  conecta(final);
  avisaCriado(final);
}

void TIbTabMovra::criaBancoRemoto(const std::function<void()>& completa) {
  const QString nome = PegaDatabaseName();
  try {
    try {
      db->create(nome, usuario, senha, 4096, fb::ForcedWrites::Off);
    } catch (const fb::Error& e) {
      // The server may have made the file before failing; an I/O error means it made none (or
      // the file is someone else's, made meanwhile), and then nothing is dropped.
      const long isc_io_error = 335544344L;
      if (e.code() != isc_io_error) {
        try {
          fb::Database::drop(nome, usuario, senha);
        } catch (...) {
        }
      }
      throw explica(e);
    }
    try {
      criaConteudo(completa);
      db->detach();
      db->attach(nome, usuario, senha, fb::ForcedWrites::On);
    } catch (...) {
      try {
        if (tr->active()) tr->rollback();
      } catch (...) {
      }
      try {
        if (db->connected()) db->drop();
        else fb::Database::drop(nome, usuario, senha);
      } catch (...) {
      }
      throw;
    }
  } catch (const std::exception& e) {
    throw falhaNaCriacao(nome, e);
  }
  avisaCriado(nome);
}

void TIbTabMovra::CriaTabelasFaltantes() {
  CriaDominios();
  TabEncontradas = db->tableNames(*tr, false);
  QSet<QString> encontradas;
  for (const QString& t : TabEncontradas) encontradas.insert(t.toUpper());
  QList<int> faltantes;
  for (int ix = 0; ix < TabEsperadas.size(); ++ix)
    if (!encontradas.contains(TabEsperadas[ix].toUpper()) && DefinicaoDaTabela(TabEsperadas[ix])) faltantes << ix;
  TabelasCriadas = 0;
  if (!faltantes.isEmpty()) {
    generatorsExistentes_ = nomesDoCatalogo(*tr, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS");
    proceduresExistentes_ = nomesDoCatalogo(*tr, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES");
    for (int i = 0; i < faltantes.size(); ++i) {
      CriaTabela(faltantes[i]);
      TabelasCriadas = i + 1;
      if (progresso) progresso(i + 1, faltantes.size());
    }
  }
  CompletaTabelasExistentes();
}

void TIbTabMovra::CriaTodasTabelas() {
  CriaDominiosNovos();
  generatorsExistentes_.clear();
  proceduresExistentes_.clear();
  QList<int> definidas;
  for (int ix = 0; ix < TabEsperadas.size(); ++ix)
    if (DefinicaoDaTabela(TabEsperadas[ix])) definidas << ix;
  for (int i = 0; i < definidas.size(); ++i) {
    CriaTabela(definidas[i]);
    if (progresso) progresso(i + 1, definidas.size());
  }
}

namespace {
QString textoIndice(const QString& tabela, const IndiceTabela& i) {
  return QStringLiteral("CREATE INDEX ") + i.nome + QStringLiteral(" ON ") + tabela + QStringLiteral("( ") + i.colunas +
         QStringLiteral(" )");
}
}  // namespace

QStringList ComandosTabela(const DefinicaoTabela& def) {
  QStringList linhas;
  linhas << QStringLiteral("CREATE TABLE ") + def.nome << QStringLiteral("(");
  linhas << def.colunas;
  linhas << QStringLiteral(");");
  QStringList comandos{linhas.join(QLatin1Char('\n')),
                       QStringLiteral("ALTER TABLE ") + def.nome + QStringLiteral(" ADD PRIMARY KEY ( CODIGO )")};
  for (const IndiceTabela& i : def.indices) comandos << textoIndice(def.nome, i);
  return comandos;
}

void TIbTabMovra::CriaTabela(int ix) {
  const QString nometab = TabEsperadas.at(ix);
  const DefinicaoTabela* def = DefinicaoDaTabela(nometab);
  if (!def) throw fb::Error(QStringLiteral("a tabela %1 não tem definição").arg(nometab));
  const QString g = NomeGenerator(nometab);
  ValidaNomeSql(g);
  try {
    for (const QString& c : ComandosTabela(*def)) ddl(c);
    // A generator left from an earlier table of that name is reused, from 0.
    if (generatorsExistentes_.contains(g)) ddl(QStringLiteral("SET GENERATOR \"%1\" TO 0").arg(g));
    else ddl(QStringLiteral("CREATE GENERATOR \"%1\"").arg(g));
    if (!proceduresExistentes_.contains(NomeProcedure(g))) ddl(TextoProcedureGenerator(g));
    // One commit: the table, its key, indexes, generator and procedure, or none of them.
    tr->commit();
    ++Commits;
    tr->start();
  } catch (const std::exception& e) {
    // What this table's creation left uncommitted is undone, so no table stays without its key.
    if (tr->active()) {
      try {
        tr->rollback();
        tr->start();
      } catch (...) {
      }
    }
    const auto* fe = dynamic_cast<const fb::Error*>(&e);
    throw fb::Error(QStringLiteral("a tabela %1 não pôde ser criada: %2").arg(nometab, fb::messageOf(e)),
                    fe ? fe->code() : 0);
  }
}

void TIbTabMovra::CompletaTabelasExistentes() {
  const QSet<QString> tabelas = nomesDoCatalogo(
      *tr, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
  const QSet<QString> generators = nomesDoCatalogo(*tr, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS");
  const QSet<QString> procedures = nomesDoCatalogo(*tr, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES");
  const QSet<QString> indices = nomesDoCatalogo(*tr, "SELECT RDB$INDEX_NAME FROM RDB$INDICES");
  for (const QString& t : TabEsperadas) {
    if (!tabelas.contains(t)) continue;
    const QString g = NomeGenerator(t);
    if (!generators.contains(g)) {
      // A table that lost its generator keeps its rows: numbering continues after the highest key.
      ddl(QStringLiteral("CREATE GENERATOR \"%1\"").arg(g));
      tr->commit();
      tr->start();
      fb::Statement s(*db, *tr);
      s.prepare(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM ") + t);
      s.open();
      int maior = s.fetch() ? s.value(0).toInt() : 0;
      s.free();
      ddl(QStringLiteral("SET GENERATOR \"%1\" TO %2").arg(g).arg(maior));
      tr->commit();
      tr->start();
    }
    if (!procedures.contains(NomeProcedure(g))) {
      ddl(TextoProcedureGenerator(g));
      tr->commit();
      tr->start();
    }
    if (const DefinicaoTabela* def = DefinicaoDaTabela(t)) {
      for (const IndiceTabela& i : def->indices) {
        if (indices.contains(i.nome)) continue;
        ddl(textoIndice(t, i));
        tr->commit();
        tr->start();
      }
    }
  }
}
