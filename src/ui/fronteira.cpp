#include "ui/fronteira.h"

#include "core/dialogos.h"
#include "fb/error.h"

void ExecutaNaFronteira(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const std::exception& e) {
    dialogos().mostraExcecao(fb::messageOf(e));
  } catch (...) {
    dialogos().mostraExcecao(QStringLiteral("erro desconhecido"));
  }
}
