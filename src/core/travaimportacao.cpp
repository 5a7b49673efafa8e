#include "core/travaimportacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/dmdbmovra.h"
#include "core/importacoes.h"
#include "core/sinais.h"
#include "core/tibtabmovra.h"
#include "fb/abertura.h"
#include "fb/motor.h"
#include "fb/trava.h"

namespace {

constexpr char kFim[] = "fim=1";

QString textoDoSistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

const char* nomeOperacao(TrabalhoNoBanco::Operacao o) {
  return o == TrabalhoNoBanco::Operacao::Exclusao ? "exclusao" : "importacao";
}

QByteArray textoDoTrabalho(const TrabalhoNoBanco& t) {
  QByteArray r;
  const auto linha = [&r](const char* chave, const QString& valor) {
    r += chave;
    r += '=';
    r += valor.toUtf8().toPercentEncoding();
    r += '\n';
  };
  linha("operacao", QString::fromLatin1(nomeOperacao(t.operacao)));
  linha("tipo", t.tipo);
  linha("cabecalho", t.cabecalho);
  linha("caminho", t.caminho);
  linha("codigo", t.codigo);
  linha("processo", QString::number(t.processo));
  r += kFim;
  r += '\n';
  return r;
}

// What the text of a lock file says; none when it is not whole (being written, or empty).
std::optional<TrabalhoNoBanco> leTrabalho(const QByteArray& texto) {
  const QList<QByteArray> linhas = texto.split('\n');
  if (!linhas.contains(QByteArray(kFim))) return std::nullopt;
  TrabalhoNoBanco t;
  for (const QByteArray& l : linhas) {
    const qsizetype igual = l.indexOf('=');
    if (igual < 0) continue;
    const QByteArray chave = l.left(igual);
    const QString valor = QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(igual + 1)));
    if (chave == "operacao")
      t.operacao = valor == QLatin1String("exclusao") ? TrabalhoNoBanco::Operacao::Exclusao
                                                      : TrabalhoNoBanco::Operacao::Importacao;
    else if (chave == "tipo") t.tipo = valor;
    else if (chave == "cabecalho") t.cabecalho = valor;
    else if (chave == "caminho") t.caminho = valor;
    else if (chave == "codigo") t.codigo = valor;
    else if (chave == "processo") t.processo = valor.toLongLong();
  }
  return t;
}

QString caminhoDaTrava(const TdmdbMovra& dm) {
  if (!TIbTabMovra::ServidorEhLocal(dm.PegaServidor())) return QString();
  // Beside the file itself, however a program names it (a folder or the file reached through a
  // link): the path the opening resolved, or before one, the path the program's own leads to now.
  if (!dm.db.path().isEmpty()) return dm.db.path() + QStringLiteral(".importacao");
  const QString banco = dm.PegaCaminhoDb();
  if (banco.isEmpty()) return QString();
  QString real;
  try {
    real = fb::resolveDatabasePath(banco);
  } catch (const fb::Error&) {
    real = banco;  // the opening refuses it, saying why
  }
  return real + QStringLiteral(".importacao");
}

// The same file for two imports: the same path, or (porNome) the same name whatever the folder.
bool mesmoArquivo(const TrabalhoNoBanco& a, const TrabalhoNoBanco& b, bool porNome) {
  const auto inteiro = [](const QString& c) {
    const QFileInfo f(c);
    const QString canonico = f.canonicalFilePath();
    return canonico.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonico;
  };
  if (porNome && a.Arquivo() == b.Arquivo()) return true;
  return inteiro(a.caminho) == inteiro(b.caminho);
}

// Why an import (eu) waits for the holder of the lock `caminho` (outro): another import, or a
// deletion, named with its program (and, when that program is stopped, how it goes on); a lock that
// is none of the program's is told as such. The import of the file that another program is
// importing into the same tables now is refused (ImportacaoRecusada).
QString TextoDaEspera(const TrabalhoNoBanco& outro, const TrabalhoNoBanco& eu, bool porNome, const QString& caminho) {
  if (outro.alheio)
    return QStringLiteral("aguardando: %1; a importação do arquivo %2 começa quando essa trava for solta. %3Para que ela "
                          "comece, %4, ou cancele esta importação, apague o arquivo (rm \"%5\") e importe de novo.")
        .arg(outro.DescricaoAlheia(caminho), eu.Arquivo(),
             outro.alheio->otherUser ? QStringLiteral("Esse programa pôde abri-lo enquanto o arquivo dava acesso a outros "
                                                      "usuários. ")
                                     : QString(),
             fb::holderAdvice(*outro.alheio), caminho);
  if (outro.processo != 0 && outro.operacao == TrabalhoNoBanco::Operacao::Importacao &&
      outro.cabecalho.compare(eu.cabecalho, Qt::CaseInsensitive) == 0 && mesmoArquivo(outro, eu, porNome))
    throw ImportacaoRecusada(
        QStringLiteral("o arquivo %1 não foi importado: %2 neste momento, neste mesmo banco de dados, e uma segunda "
                       "importação do mesmo arquivo ao mesmo tempo o deixaria importado duas vezes. Quando aquela "
                       "importação terminar, ela estará na lista de importações.")
            .arg(eu.Arquivo(), outro.Descricao()));
  const bool parado = outro.processo != 0 && outro.processo != QCoreApplication::applicationPid() &&
                      fb::processStopped(outro.processo);
  return QStringLiteral("aguardando: %1 neste banco de dados%2; a importação do arquivo %3 começa quando %4 terminar.")
      .arg(outro.Descricao(),
           parado ? QStringLiteral(", e esse programa (%1) %2").arg(fb::processName(outro.processo),
                                                                   fb::stoppedSentence(outro.processo))
                  : QString(),
           eu.Arquivo(),
           outro.operacao == TrabalhoNoBanco::Operacao::Exclusao ? QStringLiteral("a exclusão") : QStringLiteral("aquela"));
}

}  // namespace

EsperaCancelada::EsperaCancelada(const QString& arquivo)
    : ImportacaoRecusada(QStringLiteral("A importação do arquivo %1 foi cancelada enquanto esperava outro programa: o "
                                        "arquivo não foi importado, e nada dele foi gravado.")
                             .arg(arquivo)) {}

QString TrabalhoNoBanco::Arquivo() const { return QFileInfo(caminho).fileName(); }

bool TrabalhoNoBanco::Grava(const QString& tabela, const QString& cod) const {
  return operacao == Operacao::Importacao && processo != 0 && !codigo.isEmpty() && codigo == cod &&
         cabecalho.compare(tabela, Qt::CaseInsensitive) == 0;
}

QString TrabalhoNoBanco::Descricao() const {
  if (processo == 0) return QStringLiteral("outro programa está importando um arquivo");
  const QString quem = processo == QCoreApplication::applicationPid()
                           ? QStringLiteral("este mesmo programa (processo %1), em outra tarefa,").arg(processo)
                           : QStringLiteral("outro programa (processo %1)").arg(processo);
  if (operacao == Operacao::Exclusao)
    return QStringLiteral("%1 está excluindo a importação código %2 (tabela %3)").arg(quem, codigo, cabecalho);
  QString detalhe = tipo;
  if (!codigo.isEmpty())
    detalhe += (detalhe.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("importação código ") + codigo;
  return QStringLiteral("%1 está importando o arquivo %2%3")
      .arg(quem, Arquivo(), detalhe.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detalhe));
}

QString TrabalhoNoBanco::DescricaoAlheia(const QString& caminho) const {
  const fb::LockHolder quem = alheio.value_or(fb::LockHolder{});
  return QStringLiteral("o arquivo %1, que reserva o banco de dados para uma importação por vez, está travado por %2, e "
                        "não por uma importação deste programa")
      .arg(caminho, quem.otherUser ? fb::otherUsersHolderText(quem)
                                   : QStringLiteral("outro programa (%1)").arg(fb::processName(quem.pid)));
}

TravaImportacao::TravaImportacao(const TdmdbMovra& dm) : caminho_(caminhoDaTrava(dm)) {
  if (!caminho_.isEmpty())
    trava_ = std::make_unique<fb::LockFile>(
        caminho_, fb::LockKind::Record, true,
        fb::LockFileWords{QStringLiteral("o banco de dados para uma importação por vez"),
                          QStringLiteral("as importações deste banco de dados"),
                          QStringLiteral("importando neste banco de dados"), QStringLiteral("importe")});
}

QString TravaImportacao::Banco() const {
  static const QString kSufixo = QStringLiteral(".importacao");
  return caminho_.endsWith(kSufixo) ? caminho_.chopped(kSufixo.size()) : QString();
}

TravaImportacao::~TravaImportacao() { Libera(); }

bool TravaImportacao::Tenta(const TrabalhoNoBanco& trabalho) {
  if (!Ativa()) return true;
  if (tomada_) {
    Atualiza(trabalho);
    return true;
  }
  if (!trava_->take()) {
    // A file that cannot be made: its folder is named.
    if (trava_->error()) throw trava_->openError();
    return false;
  }
  tomada_ = true;
  Atualiza(trabalho);
  return true;
}

void TravaImportacao::Atualiza(const TrabalhoNoBanco& trabalho) {
  if (!tomada_) return;
  // Emptied first, then written at once: a reader sees nothing, or the whole text with its end mark.
  const QByteArray texto = textoDoTrabalho(trabalho);
  const int fd = trava_->fd();
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, texto.constData(), size_t(texto.size()), 0) != texto.size())
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("aviso: o arquivo %1 não pôde ser escrito (%2); os outros programas que "
                                           "esperarem por esta importação não saberão qual é.")
                                .arg(caminho_, textoDoSistema())));
}

void TravaImportacao::Libera() {
  if (!tomada_) return;
  tomada_ = false;
  // Its text goes with it: what it said is no longer true.
  (void)::ftruncate(trava_->fd(), 0);
  trava_->release();
}

std::optional<TrabalhoNoBanco> TravaImportacao::Ocupante(const TdmdbMovra& dm) { return OcupanteDe(caminhoDaTrava(dm)); }

std::optional<TrabalhoNoBanco> TravaImportacao::OcupanteDe(const QString& caminho) {
  if (caminho.isEmpty()) return std::nullopt;
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct Fecha {
    int fd;
    ~Fecha() { ::close(fd); }
  } fecha{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // A lock that none of the program's imports holds: who holds it, as far as the system says.
  const auto alheio = [](const std::optional<fb::LockHolder>& quem) -> std::optional<TrabalhoNoBanco> {
    if (!quem) return std::nullopt;  // let go meanwhile
    TrabalhoNoBanco t;
    t.alheio = quem;
    return t;
  };
  // A holder writes its text once it has the lock: it is read again for a moment (a tenth of a
  // second by the clock) until whole.
  std::optional<TrabalhoNoBanco> texto;
  QElapsedTimer relogio;
  relogio.start();
  for (;;) {
    struct flock f = fb::wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &f) != 0 || f.l_type == F_UNLCK) return std::nullopt;
    // The program's lock is its open file description's, which the system gives no process (-1):
    // a process's own record lock (fcntl, lockf) is someone else's.
    if (f.l_pid > 0) return alheio(fb::lockHolderOf(st, fb::LockKind::Record));
    char buffer[8192];
    const ssize_t lidos = ::pread(fd, buffer, sizeof buffer, 0);
    if (lidos > 0) {
      if (texto = leTrabalho(QByteArray(buffer, qsizetype(lidos))); texto) {
        // The process it names holds the lock: the program's own text, as it wrote it.
        if (texto->processo > 0 && fb::holdsRecordLock(texto->processo, st)) return texto;
        break;
      }
    }
    if (relogio.elapsed() >= 100) break;
    QThread::msleep(5);
  }
  // The text is believed of a lock that a process of this user holds (this one first): a program of
  // an earlier version writes none that can be read. Anyone who could open the file could write one,
  // and a lock of another user's is theirs, whatever the text says.
  const std::optional<fb::LockHolder> quem = fb::holdsRecordLock(QCoreApplication::applicationPid(), st)
                                                 ? fb::LockHolder{QCoreApplication::applicationPid(), false, false}
                                                 : fb::lockHolderOf(st, fb::LockKind::Record);
  if (quem && !quem->otherUser) return texto.value_or(TrabalhoNoBanco{});
  return alheio(quem);
}

void TomaParaImportar(TravaImportacao& trava, const TrabalhoNoBanco& eu, bool porNome,
                      const std::function<void(const QString&, qint64)>& aguardando,
                      const std::function<bool()>& desiste) {
  QElapsedTimer espera;
  espera.start();
  QString dito;  // what a command line was told last
  // One step of a wait: why (shown, or told once), then a signal or the user ends it.
  const auto aguarda = [&](const QString& texto) {
    if (!texto.isEmpty()) {
      if (aguardando) aguardando(texto, espera.elapsed() / 1000);
      else if (texto != dito) std::fprintf(stderr, "%s\n", qPrintable(texto));
      dito = texto;
    }
    if (const int sinal = SinalRecebido())
      throw ErroSinal(sinal, QStringLiteral("A importação do arquivo %1 não começou (esperava outro programa): nada "
                                            "dele foi gravado.")
                                 .arg(eu.Arquivo()));
    // The user gave up waiting (a window's "Cancelar", Esc, its closing): nothing was written yet.
    if (desiste && desiste()) throw EsperaCancelada(eu.Arquivo());
    QThread::msleep(PassoEsperaImportacaoMs);
  };
  QString texto;
  QElapsedTimer olhou;  // who holds the lock is looked at about once a second, the lock at every step
  while (!trava.Tenta(eu)) {
    if (!olhou.isValid() || olhou.elapsed() >= 1000) {
      olhou.start();
      texto.clear();
      if (const std::optional<TrabalhoNoBanco> outro = TravaImportacao::OcupanteDe(trava.Caminho()))
        texto = TextoDaEspera(*outro, eu, porNome, trava.Caminho());
    }
    aguarda(texto);
  }
  // A program that has the database open and is stopped would hold the import inside the engine, where
  // no wait can be left: waited for here, before anything is written, saying so.
  const QString banco = trava.Banco();
  for (QElapsedTimer olhou;;) {
    if (banco.isEmpty()) return;
    QList<fb::OtherHolder> parados = fb::otherHoldersOf(banco);
    parados.removeIf([](const fb::OtherHolder& h) { return !h.stopped; });
    if (parados.isEmpty()) return;
    const QString texto = QStringLiteral("aguardando: %1; a importação do arquivo %2 começa quando ele continuar.")
                              .arg(fb::stoppedHoldersSentence(parados), eu.Arquivo());
    // The processes are looked at a few times a second, the window's way out more often.
    for (olhou.start(); olhou.elapsed() < 400;) aguarda(texto);
  }
}

void TomaParaExcluir(TravaImportacao& trava, const QString& cabecalho, int codigo) {
  TrabalhoNoBanco eu;
  eu.operacao = TrabalhoNoBanco::Operacao::Exclusao;
  eu.cabecalho = cabecalho;
  eu.codigo = QString::number(codigo);
  eu.processo = QCoreApplication::applicationPid();
  if (trava.Tenta(eu)) return;
  const std::optional<TrabalhoNoBanco> outro = TravaImportacao::OcupanteDe(trava.Caminho());
  // A lock that none of the program's imports holds keeps every import out: nothing is written
  // under the deletion.
  if (!outro || outro->alheio) return;
  const QString inicio = QStringLiteral("a importação código %1 não pode ser excluída agora: ").arg(codigo);
  if (outro->processo == 0)
    throw ImportacaoRecusada(inicio + QStringLiteral("outro programa está importando neste banco de dados, e não foi "
                                                     "possível saber qual importação ele grava. Tente de novo quando "
                                                     "ele terminar."));
  if (outro->Grava(cabecalho, eu.codigo))
    throw ImportacaoRecusada(inicio + outro->Descricao() +
                             QStringLiteral(" neste momento, e as linhas dessa importação estão sendo gravadas. Espere "
                                            "que ela termine; depois, se ainda quiser, exclua-a."));
  if (outro->operacao == TrabalhoNoBanco::Operacao::Exclusao && outro->codigo == eu.codigo &&
      outro->cabecalho.compare(cabecalho, Qt::CaseInsensitive) == 0)
    throw ImportacaoRecusada(inicio + outro->Descricao() + QStringLiteral(" neste momento."));
}
