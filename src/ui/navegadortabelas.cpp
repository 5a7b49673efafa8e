/*
 * Drives a module's table browser: Preenche fills the list and remembers the names, Escolhida
 * reads the selected one, and Mostra gives the grid's earlier query back before opening the chosen
 * table with the order asked. A click on a column title comes back through TituloClicado as that
 * order; MontaNavegadorTabelas lays out the list and the grid.
 */
#include "ui/navegadortabelas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/catalogolayout.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "ui/componentes.h"
#include "ui/grade.h"

void NavegadorTabelas::Preenche(const QStringList& nomes) {
  tabelas = nomes;
  lista->clear();
  lista->addItems(nomes);
}

QString NavegadorTabelas::Escolhida() const {
  QListWidgetItem* item = lista->currentItem();
  if (!item || !item->isSelected()) {
    dialogos().mostraMensagem(QStringLiteral("SELECIONE UMA TABELA NA LISTA AO LADO"));
    return {};
  }
  return item->text();
}

bool NavegadorTabelas::Mostra(const QString& ordem) {
  const QString tabela = Escolhida();
  if (tabela.isEmpty()) return false;
  // The earlier query goes back to the pool before the new one is opened and shown.
  FechaQueryGenerico(grade);
  LigaGrade(grade, AbreTabelaDaLista(*dmdbMovra, tabelas, tabela, porImportacao,
                                     codImporta ? codImporta() : QString(), ordem));
  return true;
}

void NavegadorTabelas::TituloClicado(int coluna) {
  // The name is copied first because Mostra closes the grid's query, which would empty
  // NomeDoCampo.
  const QString campo = NomeDoCampo(grade, coluna);
  if (!campo.isEmpty()) Mostra(campo);
}

QLayout* MontaNavegadorTabelas(QWidget* pagina, NavegadorTabelas& n, const QString& tituloLista, const char* nomeLista,
                               const char* nomeGrade, QWidget* acima) {
  auto* h = new QHBoxLayout;
  auto* coluna = new QVBoxLayout;
  if (!tituloLista.isEmpty()) coluna->addWidget(new QLabel(tituloLista, pagina));
  if (acima) coluna->addWidget(acima);
  n.lista = Cria<QListWidget>(pagina, nomeLista);
  n.lista->setMaximumWidth(300);
  coluna->addWidget(n.lista, 1);
  h->addLayout(coluna);
  n.grade = CriaGrade(pagina, nomeGrade);
  h->addWidget(n.grade, 1);
  return h;
}
