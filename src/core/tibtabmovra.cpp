#include "core/tibtabmovra.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/causafalha.h"
#include "fb/abertura.h"
#include "fb/motor.h"
#include "fb/trava.h"
#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/errosarquivo.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"
#include "core/sinais.h"

TIbTabMovra IbTabMovra;

namespace {

// The expected tables: every table a module defines, in name order (the modules register their
// definitions as the program starts, so the list is made at its first use).
QStringList tabelasEsperadas() {
  QStringList l;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) l << d->nome;
  l.sort();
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

TIbTabMovra::TIbTabMovra() = default;

const QStringList& TIbTabMovra::TabEsperadas() const {
  if (tabEsperadas_.isEmpty()) tabEsperadas_ = tabelasEsperadas();
  return tabEsperadas_;
}

bool TIbTabMovra::ServidorEhLocal(const QString& s) {
  return s.toUpper() == QStringLiteral("LOCALHOST") || s.isEmpty() || s == QStringLiteral("127.0.0.1");
}

QString TIbTabMovra::PegaDiretorio() {
  if (diretorio.isEmpty()) diretorio = DiretorioPrograma() + QStringLiteral("/DADOS");
  // The data folder is one user's: made 0700, whatever the umask.
  if (!ExisteDiretorio(diretorio)) CriaDiretorio(diretorio, 0700);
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

AberturaCancelada::AberturaCancelada(const QString& banco)
    : fb::Error(QStringLiteral("A abertura do banco de dados %1 foi cancelada enquanto esperava outro programa: nada "
                               "foi feito nele.")
                    .arg(banco)) {}

void TIbTabMovra::paraNoSinal() {
  if (const int sinal = SinalRecebido())
    throw ErroSinal(sinal, QStringLiteral("O banco de dados %1 não foi aberto (esperava outro programa): "
                                          "nada foi feito nele.")
                               .arg(PegaDatabaseName()));
}

void TIbTabMovra::esperaAbertura(const QString& motivo, qint64 segundos, bool primeira) {
  paraNoSinal();
  if (aguardandoAbertura) aguardandoAbertura(motivo, segundos);
  else if (aguardando) aguardando(fb::openingWaitSentence(motivo, segundos));
  else if (primeira) std::fprintf(stderr, "%s\n", qPrintable(fb::openingWaitSentence(motivo, segundos)));
  if (desiste && desiste()) throw AberturaCancelada(PegaDatabaseName());
}

bool TIbTabMovra::ConectaOuCriaBanco(const std::function<void()>& completaNovo) {
  if (!db) throw fb::Error(QStringLiteral("Objeto db está nulo"));
  if (!tr) throw fb::Error(QStringLiteral("Objeto tr está nulo"));
  if (tr->active()) tr->rollback();
  db->detach();
  avisoDito_.clear();
  // A wait for another program that is attaching to the database says so, and can be left.
  struct Espera {
    fb::OpeningWait antes;
    ~Espera() { fb::setOpeningWait(std::move(antes)); }
  } espera{fb::setOpeningWait(
      [this](const QString& motivo, qint64 segundos, bool primeira) { esperaAbertura(motivo, segundos, primeira); })};
  // The database is created only when it does not exist: any other failure to connect (a wrong
  // password, a damaged file, a stopped server) is reported as it is.
  if (ServidorEhLocal(servidor)) {
    // The path is resolved once, through its links: every step after (the check, the creation's
    // lock, the creation, the opening) works on the file it leads to now, so one database reached
    // from two program folders is created once and opened as one.
    const QString dado =
        (diretorio.isEmpty() ? DiretorioPrograma() + QStringLiteral("/DADOS") : diretorio) + QLatin1Char('/') + PegaArquivo();
    // A folder missing where another user could make it first is made here, the program's own.
    const QString caminho = fb::resolveDatabasePath(dado, fb::MissingName::FoldersMade);
    // Nothing is made in a folder that another user can change: judged before the data folder is
    // made (by the nearest folder that exists).
    fb::refuseFolderOthersCanWrite(dado, caminho);
    // Its lock folder is the one beside the file it leads to now: chosen here at the program's
    // first opening, and an opening that needs another than the one chosen then is refused.
    fb::useLockFolderOf(dado, caminho);
    const QString pasta = QFileInfo(caminho).path();
    bool esperou = false;
    if (!ExisteArquivo(caminho)) {
      // One program creates the database at a time: another one that starts meanwhile waits for
      // it, then opens what it made, and never touches its file in the making. The lock goes as
      // soon as the new database is whole and open here, before the user is told, so the other
      // program goes on at once.
      bool criou = false;
      {
        fb::makeFolders(pasta);
        exigePastaGravavel(pasta);
        TravaDeCriacao trava(caminho + QStringLiteral(".trava"));
        esperou = !trava.toma();
        if (esperou && trava.falhou()) exigePastaGravavel(pasta, true);
        if (esperou) aguardaTrava(trava, dado);
        if (!ExisteArquivo(caminho)) {
          criaBancoLocal(caminho, completaNovo);
          criou = true;
        }
      }
      if (criou) {
        avisaCriado(dado);
        return true;
      }
    }
    // The program that created the database while this one waited holds it while it completes its
    // opening; it may then let it go (a program that only opens it), so the opening tries a while.
    conecta(caminho, esperou ? EsperaAberturaMs : 0);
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
  } catch (const ErroSinal& e) {
    throw ErroSinal(e.sinal(), QStringLiteral("As tabelas que faltam ao banco de dados %1 são criadas na próxima "
                                              "abertura.")
                                   .arg(PegaDatabaseName()));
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

bool TIbTabMovra::abertoPorOutro(const fb::Error& e) {
  // Copies of the program share the file; an engine in the exclusive mode (a tool run with the
  // system's configuration) holds it for itself alone, and the engine then refuses the others.
  const long isc_io_error = 335544344L;
  return e.code() == isc_io_error && e.text().contains(QStringLiteral("\"lock\" operation"));
}

namespace {
// Who holds the local database `caminho` (a resolved path) for itself alone, as the engine's refusal to
// lock it is told. The engine of every program that shares the file takes a shared flock on it; one
// in the exclusive mode takes it whole, and so may any program that opened the file while it was open
// to other users: the lock then is another user's, and it lasts as long as they like (through a child
// of theirs, too). The file, the user's alone now, is theirs no more once a copy of it takes its name.
QString quemReserva(const QString& caminho) {
  std::optional<fb::LockHolder> quem;
#ifdef Q_OS_UNIX
  struct stat st {};
  if (!fb::isRemoteName(caminho) && ::stat(QFile::encodeName(caminho).constData(), &st) == 0)
    quem = fb::lockHolderOf(st, fb::LockKind::Flock);
#endif
  if (quem && quem->otherUser) {
    const QString eu = fb::userName(::geteuid());
    return QStringLiteral("o banco de dados está travado por %1, e não por um programa do usuário %2: esse programa pôde "
                          "abrir o arquivo %3 quando ele ainda dava acesso a outros usuários, e o reserva só para si; "
                          "o Firebird não abre um banco de dados que outro programa reserva. O arquivo agora é só do "
                          "usuário %2, mas quem o abriu antes continua com ele. Para abrir o banco de dados, %4; ou, com "
                          "este programa fechado, ponha no lugar do arquivo uma cópia dele, só do usuário %2 (%5): o "
                          "programa do outro usuário fica com o arquivo antigo, a que nenhum nome leva mais, e nada do "
                          "banco de dados se perde. Depois abra o banco de dados de novo.")
        .arg(fb::otherUsersHolderText(*quem), eu, caminho, fb::holderAdvice(*quem), fb::copyInPlaceCommand(caminho));
  }
  // A program of the user's: an engine in the exclusive mode (a tool run with the system's
  // configuration), named when it can be seen.
  return QStringLiteral("o banco de dados está aberto por outro programa%1, que o reserva só para si (uma ferramenta do "
                        "Firebird iniciada com a configuração do sistema, e não com a pasta firebird deste programa em "
                        "FIREBIRD): feche-o e abra o banco de dados de novo.")
      .arg(quem && quem->pid ? QStringLiteral(" (%1)").arg(fb::processName(quem->pid)) : QString());
}
}  // namespace

fb::Error TIbTabMovra::explica(const fb::Error& e, const QString& nome) const {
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
  else if (fb::causeOf(e) == fb::Cause::ReadOnly)
    o = CausaDaFalha(e, nome);
  else if (abertoPorOutro(e))
    o = quemReserva(nome);
  else if (e.code() == isc_bad_dpb_content && e.text().contains(QStringLiteral("CHARACTER SET WIN1252")))
    // The engine ignores its character-set module when it is reached through a symbolic link.
    o = QStringLiteral("o Firebird que abre o banco de dados não conhece o conjunto de caracteres WIN1252: falta a ele o "
                       "módulo intl/libfbintl.so, ou este é um link simbólico, que o Firebird recusa.");
  else
    return e;
  return fb::Error(o + QLatin1Char('\n') + e.text(), e.code());
}

void TIbTabMovra::exigePastaGravavel(const QString& pasta, bool falhou) {
  QString sistema;
#ifdef Q_OS_UNIX
  // The system's own answer, which a read-only file system and an immutable folder give to the
  // superuser too, said in Portuguese whatever the system's language (a missing folder: where it
  // cannot be made).
  if (::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) != 0) {
    sistema = MotivoArquivoNaoGravado(pasta + QLatin1Char('/') + PegaArquivo(),
                                      QString::fromLocal8Bit(std::strerror(errno)), true);
    sistema[0] = sistema[0].toUpper();
  }
#endif
  // A folder that takes new names but never changes one (append-only) lets the creation make its
  // file, which could then never take the database's name nor go: refused before anything is made.
  const fb::Attributes a = fb::blockingAttributesOf(pasta, true);
  if (sistema.isEmpty() && !falhou && !a.appendOnly) return;
  if (sistema.isEmpty() && falhou) sistema = QStringLiteral("O arquivo de trava não pôde ser criado.");
  // An attribute that no permission undoes, not even the owner's: said with the command that clears it.
  if (!a.why.isEmpty())
    throw fb::Error(QStringLiteral("o banco de dados %1 não pode ser criado: a pasta %2 %3. Tire-lhe esse atributo (%4) e "
                                   "abra o banco de dados de novo.\n%5")
                        .arg(pasta + QLatin1Char('/') + PegaArquivo(), pasta, a.why, a.fix, sistema)
                        .trimmed());
  throw fb::Error(QStringLiteral("o banco de dados %1 não pode ser criado: o usuário deste programa não pode gravar na "
                                 "pasta %2 (a pasta não existe e não pode ser criada, ou ela ou o disco onde está só "
                                 "permite leitura). Dê a esse usuário permissão de gravação nessa pasta (ou copie a "
                                 "pasta do programa para um lugar onde ele possa gravar) e abra o banco de dados de "
                                 "novo.\n%3")
                      .arg(pasta + QLatin1Char('/') + PegaArquivo(), pasta, sistema));
}

void TIbTabMovra::avisaEspera(const QString& motivo, const QElapsedTimer& desde) {
  // As the wait for another program's attachment: the window shows it and may leave it; a program
  // without a window says each reason once, on its standard error.
  esperaAbertura(motivo, desde.elapsed() / 1000, std::exchange(avisoDito_, motivo) != motivo);
}

void TIbTabMovra::pausa(qint64 ms, const QString& motivo, const QElapsedTimer& desde) {
  QElapsedTimer passou;
  passou.start();
  for (qint64 falta = ms; falta > 0; falta = ms - passou.elapsed()) {
    QThread::msleep(std::min<qint64>(falta, 50));
    avisaEspera(motivo, desde);
  }
}

TravaDeCriacao::TravaDeCriacao(const QString& caminho)
    : trava_(caminho, fb::LockKind::Flock, false,
             fb::LockFileWords{QStringLiteral("a criação do banco de dados para um programa por vez"),
                               QStringLiteral("a criação do banco de dados"), QStringLiteral("criando o banco de dados"),
                               QStringLiteral("abra o banco de dados")}) {}

// Removed while still held, so that a program that waits on this file finds, once it has it, that
// the name no longer leads to it, and takes the name's new file.
TravaDeCriacao::~TravaDeCriacao() { trava_.release(true); }

bool TravaDeCriacao::toma() { return trava_.take(); }

std::optional<fb::LockHolder> TravaDeCriacao::quemTrava() const { return trava_.holder(); }

namespace {
// What a creation that waits for the creation lock `caminho` says of its holder:
// another program of the user's creates the database; one stopped is named with how it goes on; a
// lock of another user's program is told as such, never as a creation.
QString motivoDaEsperaDeCriacao(const QString& caminho, const std::optional<fb::LockHolder>& quem) {
  if (quem && quem->otherUser)
    return QStringLiteral("o arquivo %1, que reserva a criação do banco de dados para um programa por vez, está travado "
                          "por %2, e não por um programa que cria o banco de dados: aguarde…")
        .arg(caminho, fb::otherUsersHolderText(*quem));
  if (quem && quem->stopped)
    return QStringLiteral("outro programa (%1) está criando o banco de dados e %2: aguarde…")
        .arg(fb::processName(quem->pid), fb::stoppedSentence(quem->pid));
  return QStringLiteral("outro programa está criando o banco de dados: aguarde…");
}
}  // namespace

void TIbTabMovra::aguardaTrava(TravaDeCriacao& trava, const QString& dado) {
  QElapsedTimer espera, olhou;
  espera.start();
  QString motivo;
  std::optional<fb::LockHolder> quem;
  for (;;) {
    // Who holds it is looked at a few times a second.
    if (motivo.isEmpty() || olhou.elapsed() >= 400) {
      quem = trava.quemTrava();
      motivo = motivoDaEsperaDeCriacao(trava.caminho(), quem);
      olhou.start();
    }
    avisaEspera(motivo, espera);
    const qint64 falta = EsperaCriacaoMs - espera.elapsed();
    if (falta <= 0) break;
    pausa(std::min<qint64>(falta, PassoEsperaMs), motivo, espera);
    if (trava.toma()) return;
    if (trava.falhou()) exigePastaGravavel(QFileInfo(trava.caminho()).path(), true);
  }
  if (quem && quem->otherUser)
    throw fb::Error(QStringLiteral("o banco de dados %1 não foi criado: o arquivo %2, que reserva a criação do banco de "
                                   "dados para um programa por vez, está travado há %3 s por %4, e não por um programa "
                                   "que cria o banco de dados: esse programa pôde abri-lo quando o arquivo ainda dava "
                                   "acesso a outros usuários. Para a criação continuar, %5, ou apague o arquivo (rm "
                                   "\"%2\") quando nenhum programa seu estiver criando o banco de dados; depois abra o "
                                   "banco de dados de novo.")
                        .arg(dado, trava.caminho())
                        .arg(espera.elapsed() / 1000)
                        .arg(fb::otherUsersHolderText(*quem), fb::holderAdvice(*quem)));
  if (quem && quem->stopped)
    throw fb::Error(QStringLiteral("o banco de dados %1 está sendo criado por outro programa (%2), que %3: depois que ele "
                                   "terminar, abra o banco de dados de novo.")
                        .arg(dado, fb::processName(quem->pid), fb::stoppedSentence(quem->pid)));
  throw fb::Error(QStringLiteral("o banco de dados %1 está sendo criado por outro programa: aguarde que ele termine e abra "
                                 "o banco de dados de novo.")
                      .arg(dado));
}

void TIbTabMovra::conecta(const QString& nome, int esperaOutroMs) {
  QElapsedTimer espera;
  espera.start();
  for (;;) {
    try {
      db->attach(nome, usuario, senha);
      if (esperaTerminada) esperaTerminada();
      // The database's file, open to other users, was closed to them: the user is told.
      if (!db->notice().isEmpty()) dialogos().mostraMensagem(db->notice());
      return;
    } catch (const fb::DatabaseNotFound&) {
      throw;
    } catch (const AberturaCancelada&) {
      throw;  // the user's choice, told as such
    } catch (const ErroSinal&) {
      throw;  // a signal, named as such
    } catch (const fb::Error& e) {
      if (!abertoPorOutro(e) || espera.elapsed() >= esperaOutroMs) throw explica(e, nome);
      const QString motivo = QStringLiteral("o banco de dados está aberto por outro programa: tentando abri-lo…");
      avisaEspera(motivo, espera);
      pausa(PassoEsperaMs, motivo, espera);
    }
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

// Why a file of the database's folder can be neither removed nor renamed there, whatever the
// permissions say: its own attribute or its folder's (chattr), with the command that clears it;
// empty when neither has one.
QString atributoQueImpedeMudar(const QString& arquivo) {
  if (const fb::Attributes a = fb::blockingAttributesOf(arquivo); !a.why.isEmpty())
    return QStringLiteral("%1. Tire-lhe esse atributo (%2)").arg(a.why, a.fix);
  const QString pasta = QFileInfo(arquivo).absolutePath();
  if (const fb::Attributes a = fb::blockingAttributesOf(pasta, true); !a.why.isEmpty())
    return QStringLiteral("a pasta %1, a do banco de dados, %2. Tire-lhe esse atributo (%3)").arg(pasta, a.why, a.fix);
  return {};
}

// Why a file could not be removed or renamed (the system's error `erro`): an attribute, with what to
// do; else the system's own words.
QString motivoDaMudancaRecusada(const QString& arquivo, int erro) {
  const QString sistema = QString::fromLocal8Bit(std::strerror(erro));
  if (erro != EPERM && erro != EACCES) return sistema;
  const QString atributo = atributoQueImpedeMudar(arquivo);
  return atributo.isEmpty() ? sistema
                            : atributo + QStringLiteral(" e abra o banco de dados de novo.\n") + sistema;
}

// What a failed creation left: nothing, or (`ficou`) its file, which could not be removed.
fb::Error falhaNaCriacao(const QString& nome, const std::exception& e, const QString& ficou = {}) {
  // A signal is told first, whatever it broke; the engine's text, if any, after it.
  if (const int sinal = SinalRecebido()) {
    auto* s = dynamic_cast<const ErroSinal*>(&e);
    return ErroSinal(sinal, QStringLiteral("O banco de dados %1 não foi criado: %2.%3")
                                .arg(nome,
                                     ficou.isEmpty() ? QStringLiteral("nada ficou no lugar dele e a próxima abertura o cria")
                                                     : ficou,
                                     s ? QString() : QStringLiteral("\n") + fb::messageOf(e)));
  }
  return fb::Error(QStringLiteral("o banco de dados %1 não pôde ser criado; %2: %3")
                       .arg(nome,
                            ficou.isEmpty() ? QStringLiteral("nada ficou no lugar dele e a próxima abertura tenta de novo")
                                            : ficou,
                            fb::messageOf(e)));
}

}  // namespace

void TIbTabMovra::criaBancoLocal(const QString& final, const std::function<void()>& completa) {
  const QString temporario = final + QStringLiteral(".criando");
  bool comecou = false;  // what stands at the creation's name from here on is the engine's work
  try {
    // What an interrupted creation left is never a database: it is built again.
    if (ExisteArquivo(temporario) && ::unlink(QFile::encodeName(temporario).constData()) != 0 && errno != ENOENT)
      throw fb::Error(QStringLiteral("o arquivo %1, deixado por uma criação interrompida, não pôde ser removido: %2")
                          .arg(temporario, motivoDaMudancaRecusada(temporario, errno)));
    comecou = true;
    db->create(temporario, usuario, senha, 4096, fb::ForcedWrites::Off);
    // A signal that came during the engine's call (which none can shorten) stops it here.
    VerificaSinal();
    criaConteudo(completa);
    db->detach();
    // Forced writes on, the pages on the disk, then the name: the file is whole before it has it.
    db->attach(temporario, usuario, senha, fb::ForcedWrites::On);
    db->detach();
    sincroniza(temporario);
    // The name is given by the system's rename, which never follows what stands at it (a copy
    // would write through a link put there).
    if (::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0)
      throw fb::Error(QStringLiteral("o arquivo %1 não pôde receber o nome %2: %3")
                          .arg(temporario, final, motivoDaMudancaRecusada(temporario, errno)));
    sincroniza(QFileInfo(final).path());
  } catch (const std::exception& e) {
    try {
      if (tr->active()) tr->rollback();
      db->detach();
    } catch (...) {
    }
    // What the engine made goes; a file that cannot go (an attribute put on the folder meanwhile)
    // is said, with what removes it.
    QString ficou;
    if (comecou && ::unlink(QFile::encodeName(temporario).constData()) != 0 && errno != ENOENT) {
      const int erro = errno;
      const QString atributo = atributoQueImpedeMudar(temporario);
      const QString deixado = QStringLiteral("nada ficou no lugar dele, mas o arquivo %1 (%2 MB), que a criação fez, ")
                                  .arg(temporario)
                                  .arg(QFileInfo(temporario).size() / (1024 * 1024));
      // The attribute that kept it from its name is said once, after this.
      if (!atributo.isEmpty() && fb::messageOf(e).contains(atributo))
        ficou = deixado + QStringLiteral("também não pôde ser apagado e ficou na pasta (a próxima abertura o apaga, "
                                         "depois que o atributo dito a seguir for tirado)");
      else if (!atributo.isEmpty())
        ficou = deixado + QStringLiteral("não pôde ser apagado e ficou na pasta: %1, e a próxima abertura o apaga")
                              .arg(atributo);
      else
        ficou = deixado + QStringLiteral("não pôde ser apagado e ficou na pasta (%1): a próxima abertura o apaga, se "
                                         "puder, ou apague-o (rm \"%2\")")
                              .arg(QString::fromLocal8Bit(std::strerror(erro)), temporario);
    }
    throw falhaNaCriacao(final, e, ficou);
  }
  conecta(final);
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
      throw explica(e, nome);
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
  for (int ix = 0; ix < TabEsperadas().size(); ++ix)
    if (!encontradas.contains(TabEsperadas()[ix].toUpper()) && DefinicaoDaTabela(TabEsperadas()[ix])) faltantes << ix;
  TabelasCriadas = 0;
  if (!faltantes.isEmpty()) {
    generatorsExistentes_ = nomesDoCatalogo(*tr, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS");
    proceduresExistentes_ = nomesDoCatalogo(*tr, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES");
    for (int i = 0; i < faltantes.size(); ++i) {
      VerificaSinal();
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
  for (int ix = 0; ix < TabEsperadas().size(); ++ix)
    if (DefinicaoDaTabela(TabEsperadas()[ix])) definidas << ix;
  for (int i = 0; i < definidas.size(); ++i) {
    VerificaSinal();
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
  const QString nometab = TabEsperadas().at(ix);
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
  for (const QString& t : TabEsperadas()) {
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
  AlargaColunasNumericas();
}

void TIbTabMovra::reinicia() {
  tr->commit();
  tr->start();
}

void TIbTabMovra::desfaz() {
  if (tr->active()) tr->rollback();
  tr->start();
}

namespace {

// A new column that takes a widened column's values gets this prefix (cut to the engine's 31
// characters); one left by an opening that was interrupted holds nothing the table lacks.
const QString kPrefixoAlargando = QStringLiteral("ALARGANDO_");

QString nomeAlargando(const QString& coluna) { return (kPrefixoAlargando + coluna).left(31); }

// The decimals of an exact-number type of a definition ("DECIMAL(18,6)", "NUMERIC(15,2)"); -1
// for any other type.
int decimaisDoTipo(const QString& tipo) {
  static const QRegularExpression re(QStringLiteral("^(?:DECIMAL|NUMERIC)\\(\\d+,(\\d+)\\)$"));
  const QRegularExpressionMatch m = re.match(tipo);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct ColunaExistente {
  bool exata = false;  // SMALLINT, INTEGER, BIGINT, or NUMERIC/DECIMAL stored in one of them
  int decimais = 0;
  int posicao = 0;
};

}  // namespace

QStringList TIbTabMovra::AlargaColunasNumericas() {
  // Every column of the user tables, with its type, in one reading of the catalogue.
  QHash<QString, QHash<QString, ColunaExistente>> existentes;
  {
    fb::Statement s(*db, *tr);
    s.prepare(QStringLiteral(
        "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, RF.RDB$FIELD_POSITION "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0"));
    s.open();
    while (s.fetch()) {
      const int tipo = s.value(2).toInt();
      ColunaExistente c;
      c.exata = tipo == 7 || tipo == 8 || tipo == 16;
      c.decimais = -s.value(3).toInt();
      c.posicao = s.value(4).toInt();
      existentes[s.value(0).toString().trimmed()].insert(s.value(1).toString().trimmed(), c);
    }
  }
  QStringList alargadas;
  for (const QString& t : TabEsperadas()) {
    const auto colunas = existentes.constFind(t);
    const DefinicaoTabela* def = DefinicaoDaTabela(t);
    if (colunas == existentes.constEnd() || !def) continue;
    const QList<ColunaDefinida> definidas = ColunasDefinidas(*def);
    // What an interrupted widening left: the old column still holds every value.
    for (auto c = colunas->constBegin(); c != colunas->constEnd(); ++c) {
      if (!c.key().startsWith(kPrefixoAlargando)) continue;
      if (std::any_of(definidas.begin(), definidas.end(), [&](const ColunaDefinida& d) { return d.nome == c.key(); }))
        continue;
      ddl(QStringLiteral("ALTER TABLE %1 DROP %2").arg(t, c.key()));
      reinicia();
    }
    for (const ColunaDefinida& d : definidas) {
      const int decimais = decimaisDoTipo(d.tipo);
      const auto atual = colunas->constFind(d.nome);
      if (decimais < 0 || atual == colunas->constEnd() || !atual->exata || atual->decimais >= decimais) continue;
      if (alargaColuna(t, d.nome, d.tipo, atual->posicao, d.naoNulo)) alargadas << t + QLatin1Char('.') + d.nome;
    }
  }
  return alargadas;
}

bool TIbTabMovra::alargaColuna(const QString& tabela, const QString& coluna, const QString& tipo, int posicao,
                               bool naoNulo) {
  ValidaNomeSql(tabela);
  ValidaNomeSql(coluna);
  // The engine changes the type in place when every value keeps its digits before the point.
  try {
    ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(tabela, coluna, tipo));
    reinicia();
    return true;
  } catch (const fb::Error&) {
    desfaz();
  }
  // Otherwise the values go through a new column. A new column is usable only after the commit
  // that adds it; the old one goes, and the new one takes its name and place, in one commit. A
  // failure on the way (a value the new type cannot take, a view of the user's that uses the
  // column) leaves the column as it was.
  const QString nova = nomeAlargando(coluna);
  try {
    ddl(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, nova, tipo));
    reinicia();
    ExecutaComando(*tr, QStringLiteral("UPDATE %1 SET %2 = %3").arg(tabela, nova, coluna));
    reinicia();
    ddl(QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, coluna));
    ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(tabela, nova, coluna));
    ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(tabela, coluna).arg(posicao + 1));
    if (naoNulo) ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(tabela, coluna));
    reinicia();
    return true;
  } catch (const fb::Error& e) {
    desfaz();
    try {
      ddl(QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, nova));
      reinicia();
    } catch (const fb::Error&) {
      desfaz();  // the new column was not added
    }
    dialogos().mostraMensagem(
        QStringLiteral("A coluna %1 da tabela %2 não pôde passar a %3 e fica como estava, com todos os seus valores; "
                       "um valor com mais casas decimais que ela guarda é recusado na importação, com a linha "
                       "indicada.\n%4")
            .arg(coluna, tabela, tipo, e.text()));
    return false;
  }
}
