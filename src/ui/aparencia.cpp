#include "ui/aparencia.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

namespace {

const QLocale& brasil() {
  static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
  return l;
}

// Qt's catalogue of Portuguese texts. Qt 6 moved the file list's kinds ("Folder", "Drive",
// "Shortcut", "Unknown") from the file dialog's context to the icon provider's, where the
// catalogue of its version has no entry yet: they are looked up where the catalogue keeps them.
class TraducaoQt : public QTranslator {
 public:
  bool carrega(const QString& nome, const QString& pasta) { return catalogo_.load(nome, pasta); }
  QString translate(const char* contexto, const char* texto, const char* desambiguacao, int n) const override {
    QString t = catalogo_.translate(contexto, texto, desambiguacao, n);
    if (t.isEmpty() && qstrcmp(contexto, "QAbstractFileIconProvider") == 0) {
      t = catalogo_.translate("QFileDialog", texto, desambiguacao, n);
      if (t.isEmpty()) t = catalogo_.translate("QFileDialog", texto, nullptr, n);
    }
    return t;
  }
  bool isEmpty() const override { return catalogo_.isEmpty(); }

 private:
  QTranslator catalogo_;
};

bool carregaTraducoes() {
  static TraducaoQt* traducao = nullptr;
  if (traducao) return true;  // installed already
  auto* t = new TraducaoQt;
  t->setParent(qApp);
  for (const QString& pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QStringLiteral("/usr/share/qt6/translations")}) {
    if (t->carrega(QStringLiteral("qtbase_pt_BR"), pasta)) {
      QCoreApplication::installTranslator(t);
      traducao = t;
      return true;
    }
  }
  delete t;
  return false;
}

// A disabled field (a path shown, a key that is not typed) is read, not only seen: its text keeps
// a dark grey instead of the style's light grey on grey.
void textoDesabilitadoLegivel() {
  QPalette p = QApplication::palette();
  const QColor legivel(80, 80, 80);
  p.setColor(QPalette::Disabled, QPalette::Text, legivel);
  p.setColor(QPalette::Disabled, QPalette::WindowText, legivel);
  QApplication::setPalette(p);
}

// The file list of Qt's file dialog writes a file's date and size with the environment's locale
// (English dates, "13 Dec 2023", under LANG=C): these two columns are written the Brazilian way.
class ArquivosEmPortugues : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& indice, int papel) const override {
    enum { Tamanho = 1, Data = 3 };  // the columns of QFileSystemModel
    auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (papel == Qt::DisplayRole && arquivos && (indice.column() == Tamanho || indice.column() == Data)) {
      const QModelIndex origem = mapToSource(indice);
      if (indice.column() == Data) return brasil().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
      if (!arquivos->isDir(origem)) return brasil().formattedDataSize(arquivos->size(origem));
    }
    return QIdentityProxyModel::data(indice, papel);
  }
};

}  // namespace

bool PreparaAparencia() {
  textoDesabilitadoLegivel();
  // What Qt's widgets write and read through the default locale (the file types' names, a
  // calendar, a spin box) is Brazilian; QLocale::setDefault leaves the C library's locale alone.
  QLocale::setDefault(brasil());
  return carregaTraducoes();
}

void DialogoDeArquivoEmPortugues(QFileDialog& dialogo) {
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setProxyModel(new ArquivosEmPortugues(&dialogo));
}
