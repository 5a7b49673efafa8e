/*
 * Turns a database failure into a Portuguese sentence about what really happened. CausaDaFalha
 * checks, in order, a stop by signal, a pending signal that broke the statement, and the engine's
 * cause from fb::causeOf; only a read-only cause consults AtributoQueImpedeGravar for a blocking
 * file or folder attribute. TextoDaFalha and TextoDaRecusa build the shown text on top of
 * CausaDaFalha and fall back to the engine's own message when it finds no cause.
 */
#include "core/causafalha.h"

#include <QFileInfo>

#include "core/sinais.h"
#include "fb/error.h"
#include "fb/motor.h"
#include "fb/trava.h"

namespace {
constexpr long kIscCancelled = 335544794L;  // isc_cancelled: an operation cancelled
}

QString AtributoQueImpedeGravar(const QString& banco) {
  // Attributes are looked up only on a local path; a server's database gets no sentence here.
  if (fb::isRemoteName(banco)) return {};
  if (const fb::Attributes a = fb::blockingAttributesOf(banco); !a.why.isEmpty())
    return QStringLiteral("o banco de dados %1 não pode ser gravado: %2. Tire-lhe esse atributo (%3) e abra o banco de "
                          "dados de novo.")
        .arg(banco, a.why, a.fix);
  // Its folder's: the engine's files, the program's lock files and a creation's are made there.
  const QString pasta = QFileInfo(banco).absolutePath();
  // The folder is checked only when the file itself has no blocking attribute, so the file's
  // reason is the one reported.
  if (const fb::Attributes a = fb::blockingAttributesOf(pasta, true); !a.why.isEmpty())
    return QStringLiteral("o banco de dados %1 não pode ser gravado: a pasta dele, %2, %3. Tire-lhe esse atributo (%4) e "
                          "abra o banco de dados de novo.")
        .arg(banco, pasta, a.why, a.fix);
  return {};
}

QString CausaDaFalha(const std::exception& e, const QString& banco) {
  // A stop by signal is told by its own text before the engine's cause is looked at.
  if (auto* s = dynamic_cast<const ErroSinal*>(&e)) return s->text();
  const fb::Cause causa = fb::causeOf(e);
  // A signal may come while a statement runs: what it broke is told as the signal.
  if (const int sinal = SinalRecebido()) {
    // With a signal pending, only a shutdown, a lost connection or a cancelled operation is blamed
    // on the signal; a full disk, for example, is still reported as a full disk.
    auto* fe = dynamic_cast<const fb::Error*>(&e);
    if (causa == fb::Cause::Shutdown || causa == fb::Cause::ConnectionLost || (fe && fe->has(kIscCancelled)))
      return ErroSinal(sinal).text();
  }
  switch (causa) {
    case fb::Cause::DiskFull:
      return QStringLiteral("o disco onde fica o banco de dados (%1) está cheio: libere espaço nele e tente de novo.")
          .arg(banco);
    case fb::Cause::DiskError:
      return QStringLiteral("erro de leitura ou gravação no arquivo do banco de dados (%1).").arg(banco);
    case fb::Cause::ReadOnly:
      // A found attribute replaces the general permission advice, since changing permissions would
      // not help.
      if (const QString atributo = AtributoQueImpedeGravar(banco); !atributo.isEmpty()) return atributo;
      return QStringLiteral("o banco de dados %1 não pode ser gravado: o arquivo, a pasta dele ou o disco onde ele está só "
                            "permite leitura ao usuário deste programa. Dê a esse usuário permissão de gravação no "
                            "arquivo e na pasta (ou copie a pasta do programa para um lugar onde ele possa gravar) e "
                            "abra o banco de dados de novo.")
          .arg(banco);
    case fb::Cause::Shutdown:
      return QStringLiteral("a conexão com o banco de dados (%1) foi encerrada: o banco de dados, o servidor ou o "
                            "programa está sendo desligado. Abra o banco de dados de novo.")
          .arg(banco);
    case fb::Cause::ConnectionLost:
      return QStringLiteral("a conexão com o banco de dados (%1) foi perdida (falha da rede ou do servidor). Abra o "
                            "banco de dados de novo.")
          .arg(banco);
    // A statement's own failure gives an empty sentence, so callers show the engine's message
    // alone.
    case fb::Cause::Statement:
      break;
  }
  return QString();
}

QString TextoDaFalha(const std::exception& e, const QString& banco) {
  const QString causa = CausaDaFalha(e, banco);
  // A signal's sentence stands alone because its stop has no engine text; with no cause only the
  // engine's message is shown.
  if (causa.isEmpty() || dynamic_cast<const ErroSinal*>(&e)) return causa.isEmpty() ? fb::messageOf(e) : causa;
  return causa + QLatin1Char('\n') + fb::messageOf(e);
}

QString TextoDaRecusa(const std::exception& e, const QString& banco) {
  if (!CausaDaFalha(e, banco).isEmpty()) return TextoDaFalha(e, banco);
  auto* fe = dynamic_cast<const fb::Error*>(&e);
  // A failure that is not fb::Error, or carries no engine codes, is the program's own message and
  // is returned unchanged.
  if (!fe || fe->codes().empty()) return fb::messageOf(e);
  return QStringLiteral("o banco de dados recusou o comando:\n") + fe->text();
}
