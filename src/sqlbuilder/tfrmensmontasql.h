#pragma once
// The SQL builder's message window: a failure and, numbered, the lines of the statement that
// failed; "Salvar" writes both into one text file.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTableWidget;
class QPushButton;

class TFrMensMontaSql : public QDialog {
  Q_OBJECT
 public:
  explicit TFrMensMontaSql(QWidget* parent = nullptr);
  // Fills the window (Preenche) and shows it modally with the builder's title.
  void Execute(const QString& mens, const QStringList& linhas);
  void Preenche(const QString& mens, const QStringList& linhas);
  // The text "Salvar" writes: the message's lines, a separator, each line numbered 0001 ….
  QString TextoSalvo() const;
  // Saves to the chosen name with its extension made ".txt", asking before it replaces a file;
  // a file that cannot be written is reported.
  void Salva(const QString& arquivoEscolhido);

  QPushButton* BitBtn1;  // "Fecha&r"
  QPushButton* Button1;  // "Salvar"
  QPlainTextEdit* Memo1;
  QTableWidget* StringGrid1;

 public slots:
  void Button1Click();
  void BitBtn1Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

extern TFrMensMontaSql* FrMensMontaSql;
