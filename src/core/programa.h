#pragma once
// The program's own file and folder, its version caption, file tests and folder creation.

#include <QString>
#include <QStringList>

// Describes one file: whether it exists and its last-write date and time (local time, in
// two-second steps).
class InfArquivo {
 public:
  explicit InfArquivo(const QString& caminho);
  bool encontrado() const { return valido_; }
  QString data() const;  // dd/mm/yyyy, or 00/00/0000 when not found
  QString hora() const;  // hh:mm:ss with even seconds, or 00:00:00 when not found
  const QString& nome() const { return nome_; }

 private:
  bool valido_ = false;
  int dia_ = 0, mes_ = 0, ano_ = 0, horas_ = 0, minutos_ = 0, segundos_ = 0;
  QString nome_;
};

// The program's full path; tests and the benchmark may place the program elsewhere.
QString CaminhoPrograma();
void DefineCaminhoPrograma(const QString& caminho);  // empty: the running executable again

QString NomeArquivoPrograma();   // file name of the program
QString DiretorioPrograma();     // the program's folder, no trailing separator
QString DataArquivoPrograma();
QString HoraArquivoPrograma();
QString TituloVersaoPrograma();  // "<name>, Versão de dd/mm/yyyy, às hh:mm:ss"

bool ExisteArquivo(const QString& caminho);    // a file or a folder of that name exists
bool ExisteDiretorio(const QString& caminho);  // the same test, for folders
// Creates every missing folder of the path, entering each (the current folder ends inside the
// requested one); failures are reported by message box. The folders are made with the program's
// modes, whatever the umask: the last one `modo`, those above 0755 (none writable by others).
void CriaDiretorio(const QString& caminho, unsigned modo = 0755);
// Cuts a path at the separator; the root of an absolute path is its own first piece ("/").
void SplitDiretorio(const QString& caminho, QChar separador, QStringList& lista);
