#pragma once
// The one boundary of every handler that can fail: an exception that leaves the handler ends
// here and is shown in the exception box, so that no exception crosses Qt's signal and event
// machinery (which does not carry them).

#include <QObject>
#include <QPushButton>
#include <initializer_list>
#include <utility>
#include <functional>

// Runs acao; an exception that leaves it is shown in the exception box and goes no further (a
// refused import or deletion, ImportacaoRecusada, as a plain message).
void ExecutaNaFronteira(const std::function<void()>& acao);

// Connects a signal to a handler (a member function of janela) through the boundary. The handler
// may take fewer arguments than the signal carries, as with a plain connect.
template <class Emissor, class Sinal, class Janela, class Classe, class... Args>
QMetaObject::Connection LigaNaFronteira(Emissor* emissor, Sinal sinal, Janela* janela, void (Classe::*acao)(Args...)) {
  return QObject::connect(emissor, sinal, janela, [janela, acao](Args... a) {
    ExecutaNaFronteira([&] { (janela->*acao)(a...); });
  });
}

// Connects each button's click to its handler through the boundary.
template <class Janela>
void LigaBotoesNaFronteira(Janela* janela, std::initializer_list<std::pair<QPushButton*, void (Janela::*)()>> ligacoes) {
  for (const auto& [botao, acao] : ligacoes) LigaNaFronteira(botao, &QPushButton::clicked, janela, acao);
}
