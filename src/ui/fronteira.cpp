#include "ui/fronteira.h"

#include "core/dialogos.h"
#include "core/importacoes.h"
#include "fb/error.h"

void ExecutaNaFronteira(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const ImportacaoRecusada& e) {
    // A refusal, not a fault: told as the program's other refusals are.
    dialogos().mostraMensagem(e.text());
  } catch (const std::exception& e) {
    dialogos().mostraExcecao(fb::messageOf(e));
  } catch (...) {
    dialogos().mostraExcecao(QStringLiteral("erro desconhecido"));
  }
}
