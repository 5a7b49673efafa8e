#pragma once
// The message window: a failure and, numbered, the lines of the SQL that failed; "Salvar" writes
// both to two text files.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTableWidget;
class QPushButton;

class TFrMensSped : public QDialog {
  Q_OBJECT
 public:
  explicit TFrMensSped(QWidget* parent = nullptr);
  void Execute(const QString& mensagem, const QStringList& linhas);
  // Fills the window without showing it (Execute = Preenche + modal show).
  void Preenche(const QString& mensagem, const QStringList& linhas);
  // Writes <nome>1.txt (the message) and <nome>2.txt (the numbered lines) in the chosen file's folder.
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

extern TFrMensSped* FrMensSped;
