// An import measured in the engine's two modes, side by side in one run: the mode in which the
// processes of the machine share a database (the program's) and the mode in which one process
// holds it alone (the engine's default before). The mode is the engine's configuration, read once
// per process, so each mode runs in a process of its own: this one starts itself once per mode,
// each with its own database folder under --dir, prints what each printed, then both ratios.
#include "modos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <signal.h>

#include <cstdio>

#include "core/sinais.h"
#include "fb/database.h"
#include "ferramentas_bench.h"

namespace {

// Runs this program with args and FIREBIRD=raiz; its output is printed as it comes and returned.
// A signal that comes meanwhile is passed on to it.
int rodaNoModo(const QStringList& args, const QString& raiz, QByteArray& saida) {
  QProcess filho;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
  filho.setProcessEnvironment(ambiente);
  filho.setProcessChannelMode(QProcess::SeparateChannels);
  filho.setReadChannel(QProcess::StandardOutput);
  filho.start(QCoreApplication::applicationFilePath(), args);
  if (!filho.waitForStarted()) return bench::erro(QStringLiteral("o benchmark não pôde ser iniciado de novo"));
  bool repassado = false;
  const auto repassa = [&] {
    const QByteArray out = filho.readAllStandardOutput(), err = filho.readAllStandardError();
    saida += out;
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    std::fflush(stdout);
  };
  while (!filho.waitForFinished(200)) {
    repassa();
    if (SinalRecebido() && !repassado) {
      ::kill(pid_t(filho.processId()), SinalRecebido());
      repassado = true;
    }
  }
  repassa();
  return filho.exitStatus() == QProcess::NormalExit ? filho.exitCode() : 1;
}

// A figure of the import's result line (ratio, lines_per_s).
double figura(const QByteArray& saida, const char* nome) {
  const auto m = QRegularExpression(QStringLiteral(R"(^import \S+ .*\b%1=([0-9.]+))").arg(QLatin1String(nome)),
                                    QRegularExpression::MultilineOption)
                     .match(QString::fromUtf8(saida));
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace

int ImportaNosDoisModos(const QStringList& args) {
  const QString tipo = args.value(1);
  const QString dir = bench::argumento(args, QStringLiteral("--dir"));
  const QString arquivo = bench::argumento(args, QStringLiteral("--file"));
  if (dir.isEmpty() || arquivo.isEmpty()) return bench::erro(QStringLiteral("informe --file ARQUIVO --dir PASTA"));
  QTemporaryDir compartilhada, exclusiva;
  if (!compartilhada.isValid() || !fb::Database::makeEngineRoot(compartilhada.path(), QStringLiteral("SuperClassic")))
    return bench::erro(QStringLiteral("a pasta do motor no modo compartilhado não pôde ser montada"));
  if (!exclusiva.isValid() || !fb::Database::makeEngineRoot(exclusiva.path(), QStringLiteral("Super")))
    return bench::erro(QStringLiteral("a pasta do motor no modo exclusivo não pôde ser montada"));
  struct Modo {
    const char* nome;
    QString raiz;
    QByteArray saida;
    int codigo = 0;
  } modos[] = {{"compartilhado", compartilhada.path(), {}}, {"exclusivo", exclusiva.path(), {}}};
  for (Modo& m : modos) {
    if (SinalRecebido()) break;
    QStringList filhos = args;
    filhos[filhos.indexOf(QStringLiteral("--dir")) + 1] = QDir(dir).absoluteFilePath(QString::fromLatin1(m.nome));
    filhos[filhos.indexOf(QStringLiteral("--file")) + 1] = QFileInfo(arquivo).absoluteFilePath();
    filhos << QStringLiteral("--modo") << QString::fromLatin1(m.nome);
    std::printf("modo %s (ServerMode = %s)\n", m.nome, m.raiz == compartilhada.path() ? "SuperClassic" : "Super");
    std::fflush(stdout);
    m.codigo = rodaNoModo(filhos, m.raiz, m.saida);
  }
  if (SinalRecebido()) return CodigoDeSaida(1);
  // Each mode's ratio to its own ceiling, and the shared mode's lines per second over the exclusive's.
  const double compartilhado = figura(modos[0].saida, "ratio"), exclusivo = figura(modos[1].saida, "ratio");
  const double linhasC = figura(modos[0].saida, "lines_per_s"), linhasE = figura(modos[1].saida, "lines_per_s");
  std::printf("import %s modes shared_ratio=%.2f exclusive_ratio=%.2f shared_over_exclusive=%.2f "
              "shared_over_exclusive_lines_per_s=%.2f\n",
              qPrintable(tipo), compartilhado, exclusivo, exclusivo > 0 ? compartilhado / exclusivo : 0.0,
              linhasE > 0 ? linhasC / linhasE : 0.0);
  return modos[0].codigo ? modos[0].codigo : modos[1].codigo;
}
