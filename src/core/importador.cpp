#include "core/importador.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QSet>
#include <algorithm>
#include <limits>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/gravadorlinhas.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "fb/text1252.h"

ColunaImportada ColTexto(const QString& coluna, int campo) { return {coluna, Origem::Texto, campo, -1, {}}; }
ColunaImportada ColNumero(const QString& coluna, int campo) { return {coluna, Origem::Numero, campo, -1, {}}; }
ColunaImportada ColLinha(const QString& coluna) { return {coluna, Origem::Linha, 0, -1, {}}; }
ColunaImportada ColVinculo(const QString& coluna, int vinculo) { return {coluna, Origem::Vinculo, 0, vinculo, {}}; }
ColunaImportada ColCalculada(const QString& coluna, std::function<QVariant(LinhaLida&)> calcula) {
  return {coluna, Origem::Calculado, 0, -1, std::move(calcula)};
}

ImportadorArquivo::ImportadorArquivo(TdmdbMovra& dm, QString rotina, QString colunaImportacao,
                                     std::vector<RegistroImportado> registros, int vinculos)
    : dm_(dm),
      rotina_(std::move(rotina)),
      colunaImportacao_(std::move(colunaImportacao)),
      registros_(std::move(registros)),
      nVinculos_(vinculos) {
  std::function<void(RegistroImportado&)> minimos = [&minimos](RegistroImportado& r) {
    for (RegistroImportado& f : r.formas) minimos(f);
    if (r.camposMinimos > 0) return;
    for (const ColunaImportada& c : r.colunas)
      if (c.origem == Origem::Texto || c.origem == Origem::Numero) r.camposMinimos = std::max(r.camposMinimos, c.campo);
  };
  for (RegistroImportado& r : registros_) minimos(r);
}

ImportadorArquivo::~ImportadorArquivo() = default;

qint64 ImportadorArquivo::UltimaLinhaGravada() const { return gravador_ ? gravador_->UltimaLinhaGravada() : 0; }
qint64 ImportadorArquivo::RegistrosGravados() const { return gravador_ ? gravador_->Total() : 0; }

void ImportadorArquivo::falha(const QString& registro, const QString& motivo, const QStringList& comando) {
  completa_ = false;
  if (aoContar) aoContar(linha_);
  if (aoTerminar) aoTerminar(linha_, vinculos_);
  // Commits fall between lines: every line before the last one committed has all its rows.
  const qint64 gravada = umaTransacao ? 0 : std::min(UltimaLinhaGravada(), linha_ - 1);
  const QString mens =
      QStringLiteral("erro rotina %1%2: %3\nImportação interrompida na linha %4; %5")
          .arg(rotina_, registro, motivo)
          .arg(linha_)
          .arg(gravada > 0 ? QStringLiteral("as linhas anteriores foram gravadas (última linha gravada: %1).").arg(gravada)
                           : QStringLiteral("nenhuma linha do arquivo foi gravada.")) +
      (notaFalha.isEmpty() || umaTransacao ? QString() : QStringLiteral("\n") + notaFalha);
  dialogos().mostraErroSql(mens, comando);
  throw ErroImportacao(mens);
}

bool ArquivoEmUtf8(const QString& caminho, bool ateRegistro9999) {
  LeitorLinhas leitor;
  if (!leitor.abre(caminho)) return false;
  qint64 emUtf8 = 0, invalidas = 0;
  QByteArray bytes;
  try {
    // A byte-order mark says UTF-8 by itself.
    if (leitor.proxima(bytes) && bytes.startsWith("\xEF\xBB\xBF")) return true;
    do {
      switch (fb::utf8Kind(bytes.constData(), bytes.size())) {
        case fb::Utf8Kind::Ascii:
          break;
        case fb::Utf8Kind::Multibyte:
          ++emUtf8;
          break;
        case fb::Utf8Kind::Invalid:
          ++invalidas;
          break;
      }
      if (ateRegistro9999 && bytes.startsWith("|9999|")) break;
    } while (leitor.proxima(bytes));
  } catch (const std::exception&) {
    // The import reads the file again and reports the error at its line.
  }
  return emUtf8 > invalidas;
}

namespace {

// "M510: 1; c155: 2" in the order of the codes; at most a few dozen named.
QString porCodigo(const QHash<QString, qint64>& contagem) {
  QStringList codigos = contagem.keys();
  std::sort(codigos.begin(), codigos.end());
  QStringList partes;
  constexpr int kMaximo = 40;
  for (const QString& c : codigos) {
    if (partes.size() == kMaximo) {
      partes << QStringLiteral("e mais %1 código(s)").arg(codigos.size() - kMaximo);
      break;
    }
    partes << QStringLiteral("%1: %2").arg(c).arg(contagem.value(c));
  }
  return partes.join(QStringLiteral("; "));
}

qint64 soma(const QHash<QString, qint64>& contagem) {
  qint64 n = 0;
  for (qint64 v : contagem) n += v;
  return n;
}

// The code of a line that does not start with '|', as the end remarks name it.
QString codigoSemBarra(const QString& texto) {
  const qsizetype barra = texto.indexOf(QLatin1Char('|'));
  QString c = (barra < 0 ? texto : texto.left(barra)).trimmed().left(20);
  return QStringLiteral("\"%1\" (sem '|' no início)").arg(c);
}

bool linhaEmBranco(const QByteArray& bytes) {
  for (char c : bytes)
    if (c != ' ' && c != '\t' && c != '\x1A') return false;
  return true;
}

}  // namespace

void ImportadorArquivo::montaRelatorio(bool fimDoArquivo) {
  QStringList partes;
  if (!divide && !fimDoArquivo)
    partes << QStringLiteral("O arquivo terminou na linha %1 antes do seu registro |9999|: a importação está incompleta.")
                  .arg(linha_);
  if (!ignoradas_.isEmpty())
    partes << QStringLiteral("Linhas não gravadas (registros que o sistema não guarda ou linhas que não são de "
                             "registro): %1 (%2).")
                  .arg(soma(ignoradas_))
                  .arg(porCodigo(ignoradas_));
  if (!divide && !naoPrevistas_.isEmpty())
    partes << QStringLiteral("Linhas de registros não previstos, guardadas como não previstas: %1 (%2).")
                  .arg(soma(naoPrevistas_))
                  .arg(porCodigo(naoPrevistas_));
  if (!divide && fimDoArquivo) {
    bool ok = false;
    const qint64 total = totalInformado_.toString().trimmed().toLongLong(&ok);
    if (!ok)
      partes << QStringLiteral("O registro |9999| não informa o total de linhas do arquivo (lidas: %1).")
                    .arg(linhasAte9999_);
    else if (total != linhasAte9999_)
      partes << QStringLiteral("O registro |9999| informa %1 linhas; o arquivo tem %2 até ele.")
                    .arg(total)
                    .arg(linhasAte9999_);
    if (!contagemInformada_.isEmpty()) {
      QSet<QString> codigos;
      for (auto it = contagemInformada_.cbegin(); it != contagemInformada_.cend(); ++it) codigos.insert(it.key());
      for (auto it = contagemLida_.cbegin(); it != contagemLida_.cend(); ++it) codigos.insert(it.key());
      QStringList lista(codigos.begin(), codigos.end());
      std::sort(lista.begin(), lista.end());
      QStringList diferentes, semContagem;
      for (const QString& c : lista) {
        const qint64 informada = contagemInformada_.value(c), lida = contagemLida_.value(c);
        if (informada == lida) continue;
        if (!contagemInformada_.contains(c)) semContagem << QStringLiteral("%1 (%2)").arg(c).arg(lida);
        else diferentes << QStringLiteral("%1: informadas %2, lidas %3").arg(c).arg(informada).arg(lida);
      }
      if (!diferentes.isEmpty())
        partes << QStringLiteral("Registros cuja contagem no bloco 9 (|9900|) difere das linhas lidas: %1.")
                      .arg(diferentes.join(QStringLiteral("; ")));
      if (!semContagem.isEmpty())
        partes << QStringLiteral("Registros lidos que nenhuma linha |9900| conta: %1.")
                      .arg(semContagem.join(QStringLiteral("; ")));
    }
  }
  relatorio_ = partes.join(QStringLiteral("\n"));
}

void ImportadorArquivo::Importa(const QString& caminho, const QVariant& codImporta) {
  linha_ = 0;
  completa_ = false;
  relatorio_.clear();
  linhasAte9999_ = 0;
  totalInformado_ = QVariant();
  contagemInformada_.clear();
  contagemLida_.clear();
  ignoradas_.clear();
  naoPrevistas_.clear();
  LeitorLinhas leitor;
  if (!leitor.abre(caminho))
    throw fb::Error(QStringLiteral("arquivo %1 não pode ser aberto: %2").arg(caminho, leitor.erro()));
  utf8_ = ArquivoEmUtf8(caminho, !divide);

  gravador_ = std::make_unique<GravadorLinhas>(dm_, umaTransacao ? std::numeric_limits<int>::max()
                                                                   : linhasPorConfirmacao);
  GravadorLinhas& gravador = *gravador_;
  // What is stored goes in now; in one transaction, nothing of it does.
  auto guardaOAnterior = [&]() -> QString {
    try {
      if (umaTransacao) gravador.Descarta();
      else gravador.Confirma();
    } catch (const std::exception& c) {
      return QStringLiteral("\n") + fb::messageOf(c);
    }
    return QString();
  };
  // Dispatch by register code; each table's INSERT is prepared when its first line comes. A
  // register with forms has an entry per form, after its own.
  struct Entrada {
    const RegistroImportado* reg;
    int preparado = -1;
    int primeiraForma = -1;
    qint64 lidas = 0;
  };
  std::vector<Entrada> entradas;
  QHash<QString, size_t> despacho;
  for (const RegistroImportado& r : registros_) {
    despacho.insert(r.codigo, entradas.size());
    entradas.push_back({&r});
    if (!r.formas.empty()) {
      entradas.back().primeiraForma = int(entradas.size());
      for (const RegistroImportado& f : r.formas) entradas.push_back({&f});
    }
  }
  QHash<QString, qint64> outrasLidas;  // lines of codes the list does not hold

  vinculos_.assign(size_t(std::max(nVinculos_, 0)), QVariant());
  std::vector<QVariant>& vinculos = vinculos_;
  LinhaLida l;
  l.codImporta = codImporta;
  l.vinculos = &vinculos;

  QElapsedTimer relogio;
  relogio.start();
  QByteArray bytes;
  QVariantList valores;
  bool fimDoArquivo = false;
  const RegistroImportado* atual = nullptr;
  for (;;) {
    try {
      if (!leitor.proxima(bytes)) break;
    } catch (const std::exception& e) {
      ++linha_;
      falha(QString(), fb::messageOf(e) + guardaOAnterior(), {});
    }
    ++linha_;
    if (aoContar && relogio.elapsed() >= 100) {
      aoContar(linha_);
      relogio.restart();
    }
    // |9999| closes the file: what follows (a validator's signature) is counted, never stored.
    if (fimDoArquivo) continue;
    l.numero = linha_;
    atual = nullptr;
    // A byte-order mark before the first line is no part of it.
    if (linha_ == 1 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    try {
      // The whole line is read in the file's encoding or refused.
      const fb::Utf8Kind tipo = fb::utf8Kind(bytes.constData(), bytes.size());
      if (tipo == fb::Utf8Kind::Ascii) l.texto = QString::fromLatin1(bytes);
      else if (!utf8_) l.texto = fb::fromWin1252(bytes);
      else if (tipo == fb::Utf8Kind::Multibyte) l.texto = QString::fromUtf8(bytes);
      else
        throw fb::Error(QStringLiteral("a linha %1 do arquivo não pode ser lida em UTF-8, a codificação do arquivo: "
                                       "tem bytes que não formam caracteres UTF-8.")
                            .arg(linha_));
      if (divide) {
        if (!divide(l)) {
          gravador.FimDaLinha(linha_);
          continue;
        }
      } else {
        // A blank line holds no register.
        if (linhaEmBranco(bytes)) continue;
        // A line that does not start with '|' holds no register: skipped, and named at the end.
        if (!bytes.startsWith('|')) {
          ++ignoradas_[codigoSemBarra(l.texto)];
          gravador.FimDaLinha(linha_);
          continue;
        }
        // A register line ends with '|' (blanks after it aside): one that does not was cut.
        qsizetype fim = bytes.size();
        while (fim > 1 && (bytes.at(fim - 1) == ' ' || bytes.at(fim - 1) == '\t')) --fim;
        if (fim < 2 || bytes.at(fim - 1) != '|')
          throw fb::Error(QStringLiteral("a linha %1 do arquivo não termina com '|': um valor foi cortado por uma "
                                         "quebra de linha, ou o arquivo foi cortado no meio da linha.")
                              .arg(linha_));
        Split(l.campos, l.texto, QLatin1Char('|'));
      }
      const QString& codigo = l.campos[1];
      auto it = despacho.find(codigo);
      if (!divide) {
        if (codigo == QLatin1String("9999")) {
          fimDoArquivo = true;
          totalInformado_ = l.campos.value(2);
          linhasAte9999_ = linha_;
        } else if (codigo == QLatin1String("9900")) {
          contagemInformada_[l.campos.value(2)] += l.campos.value(3).trimmed().toLongLong();
        }
      }
      if (it == despacho.end()) {
        if (!divide) ++outrasLidas[codigo];
        if (porLinha) porLinha(l, gravador);
        if (naoPrevisto) {
          naoPrevisto(l, gravador);
          ++naoPrevistas_[codigo];
        } else if (!divide && !fimDoArquivo) {
          ++ignoradas_[codigo];  // |9999| itself is the file's end, stored or not
        }
        gravador.FimDaLinha(linha_);
        continue;
      }
      Entrada* entrada = &entradas[*it];
      ++entrada->lidas;
      if (entrada->reg->forma) {
        const int f = entrada->reg->forma(l);
        if (f < 0 || size_t(f) >= entrada->reg->formas.size())
          throw fb::Error(QStringLiteral("forma %1 do registro %2 não prevista").arg(f).arg(entrada->reg->codigo));
        entrada = &entradas[size_t(entrada->primeiraForma + f)];
      }
      const RegistroImportado& reg = *entrada->reg;
      atual = &reg;
      // A line may lack its last field (it is then NULL); lacking more, it cannot be stored.
      if (l.campos.size() < reg.camposMinimos) {
        const QString resto = guardaOAnterior();
        falha(reg.codigo,
              QStringLiteral("a linha %1 do arquivo tem %2 campo(s); o registro %3 tem %4 campos.")
                      .arg(linha_)
                      .arg(l.campos.size() - 1)
                      .arg(reg.codigo)
                      .arg(reg.camposMinimos) +
                  resto,
              {l.texto});
      }
      for (int v : reg.limpaVinculos) vinculos[size_t(v)] = QVariant();
      if (reg.antes) reg.antes(l);
      if (entrada->preparado < 0) {
        QStringList colunas = {colunaImportacao_};
        for (const ColunaImportada& c : reg.colunas) colunas << c.coluna;
        entrada->preparado = gravador.Tabela(reg.tabela, colunas);
      }
      valores.resize(0);  // keeps its room for the next line
      valores << codImporta;
      for (const ColunaImportada& c : reg.colunas) {
        switch (c.origem) {
          case Origem::Texto:
            valores << ValorTexto(l.campos.value(c.campo));
            break;
          case Origem::Numero:
            try {
              valores << ValorNumero(l.campos.value(c.campo));
            } catch (const fb::Error& e) {
              throw fb::Error(QStringLiteral("coluna %1 (campo %2): %3").arg(c.coluna).arg(c.campo).arg(e.text()));
            }
            break;
          case Origem::Linha:
            valores << QVariant(linha_);
            break;
          case Origem::Vinculo:
            valores << vinculos[size_t(c.vinculo)];
            break;
          case Origem::Calculado:
            valores << c.calcula(l);
            break;
        }
      }
      // The line's values are read and its parent found: only now does anything of it go out.
      if (porLinha) porLinha(l, gravador);
      const int chave = gravador.Insere(entrada->preparado, valores, linha_);
      if (reg.guardaChave >= 0) vinculos[size_t(reg.guardaChave)] = chave;
      if (reg.depois) reg.depois(l, gravador);
      gravador.FimDaLinha(linha_);
    } catch (const ErroImportacao&) {
      throw;
    } catch (const ErroConfirmacao& e) {
      // The commit after this line failed: what was pending is lost, the rest stays.
      falha(atual ? atual->codigo : QString(), e.text(), {});
    } catch (const ErroLinha& e) {
      // The line takes back what it had sent; the lines before it stay.
      QString motivo = QStringLiteral("linha %1 do arquivo recusada pelo banco de dados.\n").arg(linha_) + e.text();
      const QString desfeita = gravador.DesfazLinha();
      if (!desfeita.isEmpty()) motivo += QStringLiteral("\n") + desfeita;
      motivo += guardaOAnterior();
      falha(atual ? atual->codigo : QString(), motivo, e.comando());
    } catch (const fb::Error& e) {
      // A value refused before it was sent (not a number, a text without Windows-1252 form, a
      // line cut short), or a module hook's refusal: the rows before the line are kept.
      QString motivo = QStringLiteral("linha %1 do arquivo recusada: ").arg(linha_) + e.text();
      const QString desfeita = gravador.DesfazLinha();
      if (!desfeita.isEmpty()) motivo += QStringLiteral("\n") + desfeita;
      motivo += guardaOAnterior();
      falha(atual ? atual->codigo : QString(), motivo, {l.texto});
    }
  }
  // The counts of the codes the list holds join those of the others.
  contagemLida_ = outrasLidas;
  for (const Entrada& e : entradas)
    if (e.lidas > 0) contagemLida_[e.reg->codigo] += e.lidas;
  montaRelatorio(fimDoArquivo);
  completa_ = divide ? true : fimDoArquivo;
  try {
    // The import is marked complete in the commit of its last line.
    if (completa_ && !cabecalho.isEmpty()) {
      ValidaNomeSql(cabecalho);
      gravador.Executa(QStringLiteral("UPDATE %1 SET CONTROLE = 1 WHERE CODIGO = ?").arg(cabecalho), {codImporta});
    }
    gravador.FimDaLinha(linha_);
    gravador.Confirma();
  } catch (const std::exception& e) {
    QString motivo = fb::messageOf(e);
    if (!dynamic_cast<const ErroConfirmacao*>(&e)) motivo += guardaOAnterior();
    falha(QString(), motivo, {});
  }
  if (aoContar) aoContar(linha_);
  if (aoTerminar) aoTerminar(linha_, vinculos_);
}

QString MensagemFimImportacao(const ImportadorArquivo& importador) {
  const QString relatorio = importador.Relatorio();
  if (importador.Completa())
    return QStringLiteral("ok. Arquivo lido.") + (relatorio.isEmpty() ? QString() : QStringLiteral("\n\n") + relatorio);
  return QStringLiteral("Importação incompleta.\n") + relatorio + QStringLiteral("\n") +
         (importador.notaFalha.isEmpty()
              ? QStringLiteral("As linhas lidas ficam gravadas, e a lista de importações mostra a importação como "
                               "incompleta.")
              : importador.notaFalha);
}

int GravaCabecalhoImportacao(TdmdbMovra& dm, const QString& tabela, const QString& caminho, bool mostraArquivo,
                             const QStringList& colunasExtras, const QVariantList& valoresExtras) {
  // A file that cannot be read leaves no header row behind.
  if (QFile arquivo(caminho); !arquivo.open(QIODevice::ReadOnly))
    throw fb::Error(QStringLiteral("arquivo %1 não pode ser aberto: %2").arg(caminho, arquivo.errorString()));
  const int corte = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char(':')));
  const QString pasta = caminho.left(corte + 1);
  const QString nome = caminho.mid(corte + 1);
  if (mostraArquivo) dialogos().mostraMensagem(pasta + QLatin1Char('\n') + nome);
  ValidaNomeSql(tabela);
  for (const QString& c : colunasExtras) ValidaNomeSql(c);
  const QStringList colunas = QStringList{QStringLiteral("CODIGO"), QStringLiteral("ARQUIVO_DIR"),
                                          QStringLiteral("ARQUIVO_NOME"), QStringLiteral("CONTROLE")} +
                              colunasExtras;
  const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                          .arg(tabela, colunas.join(QStringLiteral(", ")),
                               QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  const int chave = dm.PegaGenProcedure(tabela);
  const QVariantList valores = QVariantList{chave, ValorTexto(pasta), ValorTexto(nome), 0} + valoresExtras;
  try {
    dm.EnviaComandoDb(sql, valores);
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n") + fb::messageOf(e);
    dialogos().mostraErroSql(mens, ComandoComLiterais(sql, valores).split(QLatin1Char('\n')));
    throw fb::Error(mens);
  }
  return chave;
}
