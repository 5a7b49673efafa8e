#pragma once
// The configuration file: a small INI reader and writer of our own, and the program's one
// configuration object with the accessors of the remembered import paths.
//
// QSettings is not used because it rewrites the whole file in its own way (ordering, quoting,
// escaping); here a write changes only the line of its key, so the file reads back exactly as
// written and every other section, key, comment and line keeps its bytes and its place.

#include <QString>

// An INI file: "[section]" lines, then "key=value" lines. Sections and keys are compared
// without regard to letter case and to blanks around them; a value is everything after the
// first '=' of its line, unchanged (no quoting, no escaping, no trimming). Lines starting with
// ';' or '#' are comments. The file is UTF-8 (a file saved in Windows-1252 reads as such).
// Nothing is kept in memory: every read reads the file and every write rewrites it at once.
class ArquivoIni {
 public:
  explicit ArquivoIni(const QString& caminho) : caminho_(caminho) {}
  const QString& caminho() const { return caminho_; }

  // The value of the key, or padrao when the file, the section or the key is missing (an
  // unreadable file counts as missing). A key present with an empty value reads as empty.
  QString LeTexto(const QString& secao, const QString& chave, const QString& padrao) const;
  // Stores the value under the section and key, replacing the key's line, or adding the key at
  // the end of its section, or the section at the end of the file; creates the file when
  // missing. The file is left readable and writable by its owner only (0600), since the
  // configuration holds the connection's password. Throws fb::Error naming the file when it
  // cannot be read, written or restricted to its owner, or when the section, key or value cannot
  // be kept on one line.
  void GravaTexto(const QString& secao, const QString& chave, const QString& valor);

 private:
  QString caminho_;
};

// "arquivo de configuração <caminho> não pode ser gravado: " and why (its folder does not exist
// and cannot be created, the program's user may not write there, …; see MotivoArquivoNaoGravado).
QString MensagemConfiguracaoNaoGravada(const QString& caminho, const QString& sistema = {});
// Why the configuration file cannot be read, and what it holds (the connection); empty when it
// can be read.
QString MensagemConfiguracaoNaoLida(const QString& caminho);

// The program's configuration file, bound to the program's path with its extension replaced
// by ".cfg" (".cfg" appended when it has none). Null until CriaArquivoConfiguracao; lives until
// the program ends.
extern ArquivoIni* ArquivoConfiguracao;
// Creates the object (again, binding it to the current program path, when called twice).
// Does not touch the file: the first write creates it.
void CriaArquivoConfiguracao();

// The last file imported of each kind (section "ARQUIVOS"). A write that cannot reach the file
// throws fb::Error.
void GravaNomeArqImportaECD(const QString& caminho);
QString ObtemNomeArqImportaECD(const QString& padrao);
void GravaNomeArqImportaECF(const QString& caminho);
QString ObtemNomeArqImportaECF(const QString& padrao);
void GravaNomeArqImportaEfdIcms(const QString& caminho);
QString ObtemNomeArqImportaEfdIcms(const QString& padrao);
void GravaNomeArqImportaEfdContrib(const QString& caminho);
QString ObtemNomeArqImportaEfdContrib(const QString& padrao);
