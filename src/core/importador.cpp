#include "core/importador.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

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
  if (aoContar) aoContar(linha_);
  if (aoTerminar) aoTerminar(linha_, vinculos_);
  // A line that left some of its rows before it was refused is not counted as stored.
  const qint64 gravada = std::min(UltimaLinhaGravada(), linha_ - 1);
  const QString mens =
      QStringLiteral("erro rotina %1%2: %3\nImportação interrompida na linha %4; %5")
          .arg(rotina_, registro, motivo)
          .arg(linha_)
          .arg(gravada > 0 ? QStringLiteral("as linhas anteriores foram gravadas (última linha gravada: %1).").arg(gravada)
                           : QStringLiteral("nenhuma linha do arquivo foi gravada.")) +
      (notaFalha.isEmpty() ? QString() : QStringLiteral("\n") + notaFalha);
  dialogos().mostraErroSql(mens, comando);
  throw ErroImportacao(mens);
}

void ImportadorArquivo::Importa(const QString& caminho, const QVariant& codImporta) {
  linha_ = 0;
  LeitorLinhas leitor;
  if (!leitor.abre(caminho))
    throw fb::Error(QStringLiteral("arquivo %1 não pode ser aberto: %2").arg(caminho, leitor.erro()));

  gravador_ = std::make_unique<GravadorLinhas>(dm_);
  GravadorLinhas& gravador = *gravador_;
  // Dispatch by register code; each table's INSERT is prepared when its first line comes. A
  // register with forms has an entry per form, after its own.
  struct Entrada {
    const RegistroImportado* reg;
    int preparado = -1;
    int primeiraForma = -1;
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
      try {
        gravador.Confirma();
      } catch (const std::exception& c) {
        falha(QString(), fb::messageOf(e) + QStringLiteral("\n") + fb::messageOf(c), {});
      }
      falha(QString(), fb::messageOf(e), {});
    }
    ++linha_;
    if (aoContar && relogio.elapsed() >= 100) {
      aoContar(linha_);
      relogio.restart();
    }
    // |9999| closes the file: what follows (a validator's signature) is counted, never stored.
    if (fimDoArquivo) continue;
    l.numero = linha_;
    l.texto = fb::decodeLine(bytes);
    Split(l.campos, l.texto, QLatin1Char('|'));
    // A blank line or a line without '|' holds no register.
    if (l.campos.size() < 2) continue;
    const QString& codigo = l.campos[1];
    if (codigo == QLatin1String("9999")) fimDoArquivo = true;
    atual = nullptr;
    try {
      auto it = despacho.find(codigo);
      if (it == despacho.end()) {
        if (porLinha) porLinha(l, gravador);
        if (naoPrevisto) naoPrevisto(l, gravador);
        continue;
      }
      Entrada* entrada = &entradas[*it];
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
        gravador.Confirma();
        falha(reg.codigo,
              QStringLiteral("a linha %1 do arquivo tem %2 campo(s); o registro %3 tem %4 campos.")
                  .arg(linha_)
                  .arg(l.campos.size() - 1)
                  .arg(reg.codigo)
                  .arg(reg.camposMinimos),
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
    } catch (const ErroImportacao&) {
      throw;
    } catch (const ErroLinha& e) {
      falha(atual ? atual->codigo : QString(),
            QStringLiteral("linha %1 do arquivo recusada pelo banco de dados.\n").arg(linha_) + e.text(), e.comando());
    } catch (const fb::Error& e) {
      // A value refused before it was sent (not a number, a text without Windows-1252 form), a
      // failed commit, or a module hook's refusal: the rows before the line are kept.
      QString motivo = QStringLiteral("linha %1 do arquivo recusada: ").arg(linha_) + e.text();
      try {
        gravador.Confirma();
      } catch (const std::exception& c) {
        motivo += QStringLiteral("\n") + fb::messageOf(c);
      }
      falha(atual ? atual->codigo : QString(), motivo, {l.texto});
    }
  }
  try {
    gravador.Confirma();
  } catch (const std::exception& e) {
    falha(QString(), fb::messageOf(e), {});
  }
  if (aoContar) aoContar(linha_);
  if (aoTerminar) aoTerminar(linha_, vinculos_);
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
                                          QStringLiteral("ARQUIVO_NOME")} + colunasExtras;
  const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                          .arg(tabela, colunas.join(QStringLiteral(", ")),
                               QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  const int chave = dm.PegaGenProcedure(tabela);
  const QVariantList valores = QVariantList{chave, ValorTexto(pasta), ValorTexto(nome)} + valoresExtras;
  try {
    dm.EnviaComandoDb(sql, valores);
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n") + fb::messageOf(e);
    dialogos().mostraErroSql(mens, ComandoComLiterais(sql, valores).split(QLatin1Char('\n')));
    throw fb::Error(mens);
  }
  return chave;
}
