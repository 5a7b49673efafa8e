#pragma once
// The SQL builder's message window: the program's message window (a failure and, numbered, the
// lines of the statement that failed) with the builder's title, whose "Salvar" writes both into
// one text file, asking before it replaces one.

#include "ui/tfrmenssped.h"

class TFrMensMontaSql : public TFrMensSped {
  Q_OBJECT
 public:
  explicit TFrMensMontaSql(QWidget* parent = nullptr);
  // Fills the window (Preenche) and shows it modally.
  void Execute(const QString& mens, const QStringList& linhas);
  void Preenche(const QString& mens, const QStringList& linhas);
  // The text "Salvar" writes: the message's lines, a separator, each line numbered 0001 ….
  QString TextoSalvo() const;
  // Saves to the chosen name with its extension made ".txt", asking before it replaces a file;
  // a file that cannot be written is reported.
  void Salva(const QString& arquivoEscolhido);

 public slots:
  void SalvarClick();
};

extern TFrMensMontaSql* FrMensMontaSql;

// The failure window of the builder: its own message window in the program, the dialog seam's
// SQL failure window elsewhere (tests record it).
void MostraErroMontaSql(const QString& mensagem, const QStringList& linhas);
