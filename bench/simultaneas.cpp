// Two imports into one database at once against the same two one after the other, in one run:
// each import runs in a process of its own (this program started again), as two windows or two
// command-line imports do, and the figure is the time the two take together over the time they
// take in turn. Each way starts from a database of its own, made before its clock starts, in a
// folder of the run's own under --dir (removed after). A run is several rounds (--rounds, 3 by
// default), each of both ways, which alternate in running first; the figure sets the quickest time
// of each way side by side, so that a moment when the machine's other work holds the disk weighs
// on neither.
#include "simultaneas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/dmdbmovra.h"
#include "core/sinais.h"
#include "ferramentas_bench.h"

namespace {

struct Importacao {
  QString arquivo;
  std::unique_ptr<QProcess> processo;
  QByteArray saida;
  int codigo = -1;
  double segundos = 0;  // the import's own time, as the process printed it
  qint64 linhas = 0;
};

void comeca(Importacao& i, const QString& tipo, const QString& pasta) {
  i.processo = std::make_unique<QProcess>();
  i.processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);  // a wait is said on stderr
  i.processo->start(QCoreApplication::applicationFilePath(),
                    {"import", tipo, "--file", i.arquivo, "--dir", pasta, "--modo", "compartilhado", "--sem-teto"});
}

// Waits for the imports started, passing on a signal that comes meanwhile.
void espera(std::vector<Importacao*> importacoes) {
  bool repassado = false;
  for (Importacao* i : importacoes) {
    while (!i->processo->waitForFinished(200)) {
      if (SinalRecebido() && !repassado) {
        for (Importacao* j : importacoes)
          if (j->processo->state() != QProcess::NotRunning) ::kill(pid_t(j->processo->processId()), SinalRecebido());
        repassado = true;
        // The runs it reached say it on the standard error they share with this process.
        NotaTextoImpresso(ErroSinal(SinalRecebido()).text());
      }
    }
    i->saida = i->processo->readAllStandardOutput();
    i->codigo = i->processo->exitStatus() == QProcess::NormalExit ? i->processo->exitCode() : 1;
    const auto m = QRegularExpression(QStringLiteral(R"(^import \S+ lines=(\d+) .*\bseconds=([0-9.]+))"),
                                      QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(i->saida));
    if (m.hasMatch()) {
      i->linhas = m.captured(1).toLongLong();
      i->segundos = m.captured(2).toDouble();
    }
  }
}

// A database of its own in pasta, created now, so that no clock counts its creation.
bool preparaBanco(const QString& pasta) {
  TdmdbMovra dm;
  const bool aberto = bench::abreProgramaEm(pasta, dm);
  dm.FechaBancoDeDados();
  return aberto;
}

// One round: the two imports one after the other on a database of their own, and together on
// another, in the order asked; each time from the start of the first process to the end of the last.
struct Rodada {
  Importacao a, b, a2, b2;
  double sequencial = 0, juntas = 0;
  bool completas() const { return a.codigo == 0 && b.codigo == 0 && a2.codigo == 0 && b2.codigo == 0; }
};

bool roda(Rodada& r, const QString& tipo, const QStringList& arquivos, const QString& dir, bool juntasPrimeiro) {
  struct Pasta {
    QString caminho;
    ~Pasta() { QDir(caminho).removeRecursively(); }
  } sequencial{bench::daExecucao(dir, QStringLiteral("simultaneas-sequencial"))},
      simultaneo{bench::daExecucao(dir, QStringLiteral("simultaneas-juntas"))};
  for (const Pasta* p : {&sequencial, &simultaneo}) {
    QDir(p->caminho).removeRecursively();
    if (!preparaBanco(p->caminho)) {
      bench::erro(QStringLiteral("o banco de dados não pôde ser criado em ") + p->caminho);
      return false;
    }
  }
  r.a.arquivo = r.a2.arquivo = arquivos[0];
  r.b.arquivo = r.b2.arquivo = arquivos[1];
  const auto umaDepoisDaOutra = [&] {
    QElapsedTimer relogio;
    relogio.start();
    comeca(r.a, tipo, sequencial.caminho);
    espera({&r.a});
    if (!SinalRecebido()) {
      comeca(r.b, tipo, sequencial.caminho);
      espera({&r.b});
    }
    r.sequencial = relogio.nsecsElapsed() / 1e9;
  };
  const auto juntas = [&] {
    QElapsedTimer relogio;
    relogio.start();
    comeca(r.a2, tipo, simultaneo.caminho);
    comeca(r.b2, tipo, simultaneo.caminho);
    espera({&r.a2, &r.b2});
    r.juntas = relogio.nsecsElapsed() / 1e9;
  };
  if (juntasPrimeiro) juntas();
  else umaDepoisDaOutra();
  if (!SinalRecebido()) {
    if (juntasPrimeiro) umaDepoisDaOutra();
    else juntas();
  }
  return !SinalRecebido();
}

}  // namespace

int ImportacoesSimultaneas(const QStringList& args) {
  const QString tipo = args.value(1);
  const QString dir = bench::argumento(args, QStringLiteral("--dir"));
  const int rodadas = bench::argumento(args, QStringLiteral("--rounds"), QStringLiteral("3")).toInt();
  QStringList arquivos;
  for (qsizetype i = 0; i + 1 < args.size(); ++i)
    if (args[i] == QLatin1String("--file")) arquivos << QFileInfo(args[i + 1]).absoluteFilePath();
  if (tipo != QLatin1String("efd-icms") || dir.isEmpty() || arquivos.size() != 2 || rodadas < 1)
    return bench::erro(
        QStringLiteral("informe concurrent efd-icms --file ARQUIVO1 --file ARQUIVO2 --dir PASTA [--rounds N]"));
  // The machine's other work comes and goes: rounds alternate which way runs first, and the figure
  // sets the quickest of each way side by side.
  std::vector<Rodada> feitas(static_cast<size_t>(rodadas));
  for (int i = 0; i < rodadas; ++i) {
    Rodada& r = feitas[size_t(i)];
    if (!roda(r, tipo, arquivos, dir, i % 2 == 1)) return CodigoDeSaida(1);
    for (const Importacao* imp : {&r.a, &r.b, &r.a2, &r.b2})
      if (imp->codigo != 0) {
        std::fwrite(imp->saida.constData(), 1, size_t(imp->saida.size()), stdout);
        return bench::erro(QStringLiteral("a importação de %1 não terminou completa (código de saída %2)")
                               .arg(imp->arquivo)
                               .arg(imp->codigo));
      }
    std::printf("concurrent %s round=%d sequential_s=%.2f together_s=%.2f ratio=%.2f alone_1_s=%.2f alone_2_s=%.2f "
                "together_1_s=%.2f together_2_s=%.2f\n",
                qPrintable(tipo), i + 1, r.sequencial, r.juntas, r.juntas / r.sequencial, r.a.segundos, r.b.segundos,
                r.a2.segundos, r.b2.segundos);
    std::fflush(stdout);
  }
  const auto menor = [&feitas](auto campo) {
    double m = campo(feitas[0]);
    for (const Rodada& r : feitas) m = std::min(m, campo(r));
    return m;
  };
  const double sequencial = menor([](const Rodada& r) { return r.sequencial; });
  const double juntas = menor([](const Rodada& r) { return r.juntas; });
  std::printf("concurrent %s lines_1=%lld lines_2=%lld rounds=%d alone_1_s=%.2f alone_2_s=%.2f sequential_s=%.2f "
              "together_s=%.2f ratio=%.2f\n",
              qPrintable(tipo), static_cast<long long>(feitas[0].a.linhas), static_cast<long long>(feitas[0].b.linhas),
              rodadas, menor([](const Rodada& r) { return r.a.segundos; }),
              menor([](const Rodada& r) { return r.b.segundos; }), sequencial, juntas, juntas / sequencial);
  return 0;
}
