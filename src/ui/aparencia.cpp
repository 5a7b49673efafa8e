#include "ui/aparencia.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QTranslator>

namespace {

bool carregaTraducoes() {
  static QTranslator* traducao = nullptr;
  if (traducao) return true;  // installed already
  auto* t = new QTranslator(qApp);
  for (const QString& pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QStringLiteral("/usr/share/qt6/translations")}) {
    if (t->load(QStringLiteral("qtbase_pt_BR"), pasta)) {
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

}  // namespace

bool PreparaAparencia() {
  textoDesabilitadoLegivel();
  return carregaTraducoes();
}
