#include "core/arquivoini.h"

#include <QByteArrayList>
#include <QFile>
#include <QSaveFile>
#include <memory>

#include "core/errosarquivo.h"
#include "core/programa.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

// One line of the file, its end of line ("\r\n", "\n" or none for a last line without one)
// kept apart so that untouched lines are written back byte for byte.
struct Linha {
  QByteArray texto;
  QByteArray fim;
};

QList<Linha> cortaLinhas(const QByteArray& conteudo) {
  QList<Linha> linhas;
  qsizetype inicio = 0;
  while (inicio < conteudo.size()) {
    qsizetype nl = conteudo.indexOf('\n', inicio);
    if (nl < 0) {
      linhas.append({conteudo.mid(inicio), QByteArray()});
      break;
    }
    qsizetype fimTexto = (nl > inicio && conteudo.at(nl - 1) == '\r') ? nl - 1 : nl;
    linhas.append({conteudo.mid(inicio, fimTexto - inicio), conteudo.mid(fimTexto, nl + 1 - fimTexto)});
    inicio = nl + 1;
  }
  return linhas;
}

// What a line is: a section header (nome set), a key line (chave and valor set) or anything
// else (comments, blanks, stray text), which is kept and otherwise ignored.
struct Significado {
  enum Tipo { Secao, Chave, Outra } tipo = Outra;
  QString nome;  // section or key name
  QString valor;
};

Significado interpreta(const Linha& linha) {
  QString texto = fb::decodeLine(linha.texto);
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);  // a byte-order mark on the first line
  const QString limpo = texto.trimmed();
  Significado s;
  if (limpo.startsWith(QLatin1Char('['))) {
    qsizetype fecha = limpo.indexOf(QLatin1Char(']'));
    if (fecha > 0) {
      s.tipo = Significado::Secao;
      s.nome = limpo.mid(1, fecha - 1).trimmed();
    }
    return s;
  }
  if (limpo.startsWith(QLatin1Char(';')) || limpo.startsWith(QLatin1Char('#'))) return s;
  qsizetype igual = texto.indexOf(QLatin1Char('='));
  if (igual < 0) return s;
  s.tipo = Significado::Chave;
  s.nome = texto.left(igual).trimmed();
  s.valor = texto.mid(igual + 1);
  return s;
}

bool mesmoNome(const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Where a section and a key are among the lines (-1 when absent); the section spans from its
// header to the line before the next header.
struct Posicao {
  int secao = -1;
  int fimSecao = -1;     // one past the section's last line
  int ultimaUtil = -1;   // the section's last line that is not blank (its header at least)
  int chave = -1;
  QString valor;
};

Posicao procura(const QList<Linha>& linhas, const QString& secao, const QString& chave) {
  Posicao p;
  for (int i = 0; i < linhas.size(); ++i) {
    Significado s = interpreta(linhas[i]);
    if (p.secao >= 0) {
      if (s.tipo == Significado::Secao) {
        p.fimSecao = i;
        return p;
      }
      if (!linhas[i].texto.trimmed().isEmpty()) p.ultimaUtil = i;
      if (p.chave < 0 && s.tipo == Significado::Chave && mesmoNome(s.nome, chave)) {
        p.chave = i;
        p.valor = s.valor;
      }
    } else if (s.tipo == Significado::Secao && mesmoNome(s.nome, secao)) {
      p.secao = i;
      p.ultimaUtil = i;
    }
  }
  if (p.secao >= 0) p.fimSecao = int(linhas.size());
  return p;
}

const QFileDevice::Permissions kSoDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString textoErroGravacao(const QString& caminho) {
  return QStringLiteral("arquivo de configuração ") + caminho + QStringLiteral(" não pode ser gravado");
}

}  // namespace

QString MensagemConfiguracaoNaoGravada(const QString& caminho, const QString& sistema) {
  return textoErroGravacao(caminho) + QStringLiteral(": ") + MotivoArquivoNaoGravado(caminho, sistema, true);
}

QString MensagemConfiguracaoNaoLida(const QString& caminho) {
  QFile arquivo(caminho);
  if (arquivo.open(QIODevice::ReadOnly)) return {};
  return QStringLiteral("o arquivo de configuração %1 não pode ser lido: %2 É nele, na seção CONEXAO, que ficam o "
                        "servidor, o usuário e a senha do banco de dados (a senha pode vir também da variável de "
                        "ambiente ISC_PASSWORD).")
      .arg(caminho, MotivoArquivoNaoLido(caminho, arquivo.errorString()));
}

namespace {

bool cabeEmUmaLinha(const QString& t) {
  return !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r'));
}

}  // namespace

QString ArquivoIni::LeTexto(const QString& secao, const QString& chave, const QString& padrao) const {
  QFile arquivo(caminho_);
  if (!arquivo.open(QIODevice::ReadOnly)) return padrao;
  Posicao p = procura(cortaLinhas(arquivo.readAll()), secao, chave);
  return p.chave >= 0 ? p.valor : padrao;
}

void ArquivoIni::GravaTexto(const QString& secao, const QString& chave, const QString& valor) {
  const QString nomeSecao = secao.trimmed();
  const QString nomeChave = chave.trimmed();
  if (nomeSecao.isEmpty() || nomeSecao.contains(QLatin1Char(']')) || !cabeEmUmaLinha(nomeSecao) ||
      nomeChave.isEmpty() || nomeChave.contains(QLatin1Char('=')) || nomeChave.startsWith(QLatin1Char('[')) ||
      nomeChave.startsWith(QLatin1Char(';')) || nomeChave.startsWith(QLatin1Char('#')) ||
      !cabeEmUmaLinha(nomeChave))
    throw fb::Error(textoErroGravacao(caminho_) + QStringLiteral(": seção \"") + secao +
                    QStringLiteral("\" ou chave \"") + chave + QStringLiteral("\" inválida"));
  if (!cabeEmUmaLinha(valor))
    throw fb::Error(textoErroGravacao(caminho_) + QStringLiteral(": o valor da chave ") + nomeChave +
                    QStringLiteral(" contém quebra de linha"));

  QByteArray conteudo;
  QFile atual(caminho_);
  if (atual.exists()) {
    if (!atual.open(QIODevice::ReadOnly))
      throw fb::Error(textoErroGravacao(caminho_) + QStringLiteral(": ") +
                      MotivoArquivoNaoLido(caminho_, atual.errorString()));
    conteudo = atual.readAll();
    atual.close();
  }

  QList<Linha> linhas = cortaLinhas(conteudo);
  // New lines end the way the file's lines already end.
  QByteArray fimNovo = "\n";
  for (const Linha& l : linhas)
    if (!l.fim.isEmpty()) {
      fimNovo = l.fim;
      break;
    }
  const QByteArray linhaChave = (nomeChave + QLatin1Char('=') + valor).toUtf8();

  Posicao p = procura(linhas, nomeSecao, nomeChave);
  if (p.chave >= 0) {
    linhas[p.chave].texto = linhaChave;
  } else {
    int onde = p.secao >= 0 ? p.ultimaUtil + 1 : int(linhas.size());
    if (onde > 0 && linhas[onde - 1].fim.isEmpty()) linhas[onde - 1].fim = fimNovo;
    if (p.secao < 0) linhas.insert(onde++, {(QLatin1Char('[') + nomeSecao + QLatin1Char(']')).toUtf8(), fimNovo});
    linhas.insert(onde, {linhaChave, fimNovo});
  }

  QByteArray novo;
  novo.reserve(conteudo.size() + linhaChave.size() + 16);
  for (const Linha& l : linhas) novo += l.texto + l.fim;

  // Written to a temporary file and renamed over the old one, so a failure midway leaves the
  // old file whole; where no temporary file can be made beside it, written in place. The file
  // holds the connection's password: it is made readable and writable by its owner only before
  // anything is written to it (an existing file's wider permissions are not carried over).
  QSaveFile saida(caminho_);
  saida.setDirectWriteFallback(true);
  if (!saida.open(QIODevice::WriteOnly) || !saida.setPermissions(kSoDoDono) || saida.write(novo) != novo.size() ||
      !saida.commit())
    throw fb::Error(MensagemConfiguracaoNaoGravada(caminho_, saida.errorString()));
}

// ------------------------------------------------------------ the program's configuration

ArquivoIni* ArquivoConfiguracao = nullptr;

namespace {

std::unique_ptr<ArquivoIni>& donoConfiguracao() {
  static std::unique_ptr<ArquivoIni> dono;
  return dono;
}

QString nomeArquivoConfiguracao(const QString& programa) {
  qsizetype barra = programa.lastIndexOf(QLatin1Char('/'));
  qsizetype ponto = programa.lastIndexOf(QLatin1Char('.'));
  if (ponto > barra) return programa.left(ponto) + QStringLiteral(".cfg");
  return programa + QStringLiteral(".cfg");
}

ArquivoIni& configuracao() {
  if (!ArquivoConfiguracao) CriaArquivoConfiguracao();
  return *ArquivoConfiguracao;
}

// The remembered import paths live in section "ARQUIVOS".
void gravaArquivo(const char* chave, const QString& caminho) {
  configuracao().GravaTexto(QStringLiteral("ARQUIVOS"), QLatin1String(chave), caminho);
}
QString leArquivo(const char* chave, const QString& padrao) {
  return configuracao().LeTexto(QStringLiteral("ARQUIVOS"), QLatin1String(chave), padrao);
}

}  // namespace

void CriaArquivoConfiguracao() {
  donoConfiguracao() = std::make_unique<ArquivoIni>(nomeArquivoConfiguracao(CaminhoPrograma()));
  ArquivoConfiguracao = donoConfiguracao().get();
}

void GravaNomeArqImportaECD(const QString& caminho) { gravaArquivo("IMPORTA_ECD", caminho); }
QString ObtemNomeArqImportaECD(const QString& padrao) { return leArquivo("IMPORTA_ECD", padrao); }
void GravaNomeArqImportaECF(const QString& caminho) { gravaArquivo("IMPORTA_ECF", caminho); }
QString ObtemNomeArqImportaECF(const QString& padrao) { return leArquivo("IMPORTA_ECF", padrao); }
void GravaNomeArqImportaEfdIcms(const QString& caminho) { gravaArquivo("IMPORTA_EFD_ICMS", caminho); }
QString ObtemNomeArqImportaEfdIcms(const QString& padrao) { return leArquivo("IMPORTA_EFD_ICMS", padrao); }
void GravaNomeArqImportaEfdContrib(const QString& caminho) { gravaArquivo("IMPORTA_EFD_CONTRIB", caminho); }
QString ObtemNomeArqImportaEfdContrib(const QString& padrao) { return leArquivo("IMPORTA_EFD_CONTRIB", padrao); }
