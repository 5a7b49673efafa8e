#pragma once
// The ECF registers that an import stores (176 of them), as data: for each, the head of its table
// (the line number, the key of its period, the number of its analytic account), its fields in line
// order with how each is read, and, for the two registers whose layout "004" differs, that
// layout's fields. One routine turns the list into the registers of the import driver; the export
// back to ECF text walks the same list.

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

struct RegistroImportado;

struct CampoEcf {
  enum class Tipo { Texto, Numero, Constante };
  QString nome;  // the column; the layout's CODIGO is CODIGO2, since CODIGO is the key
  Tipo tipo = Tipo::Texto;
  // A number written with this many digits in an ECF file (a date ddmmaaaa: 8; a code of fixed
  // size, such as the NCM or the CNAE), put back with its leading zeros on export; 0: as stored.
  int largura = 0;
  QVariant constante;  // the value of a field not read from the line
};

struct RegistroEcf {
  QString codigo;             // "C155"
  QString tabela;             // "ECF_REG_C155"
  bool linha = false;         // LINHA_TXT: the line's number in the file
  QString periodo;            // CODPERIODO: the key of the last line of this register ("C150")
  QString conta;              // IX_CTA_ANALITICA: the analytic-account number of this plan ("C050")
  QList<CampoEcf> campos;     // after REG, in line order
  QList<CampoEcf> campos004;  // the fields of a file of layout "004", when they differ
  bool controle = false;      // CONTROLE, always 0
  // The table's columns as the import writes them: the head, REG, the fields, CONTROLE.
  QStringList Colunas(const QList<CampoEcf>& campos) const;
};

// The registers in the order the import tests them.
const QList<RegistroEcf>& RegistrosEcf();
const RegistroEcf* RegistroEcfDoCodigo(const QString& codigo);

// The links the import keeps between lines; each starts empty at every import.
namespace VinculoEcf {
enum : int {
  PeriodoC150,
  PeriodoE030,
  PeriodoK030,
  PeriodoL030,
  PeriodoM030,
  PeriodoN030,
  ContaC050,
  ContaJ050,
  Versao,  // COD_VER of the file's 0000 line
  Quantos
};
}

// A file of layout "004" (COD_VER exactly that text) writes K156 and L100 with fewer fields.
bool LayOutVersao004(const QString& codVer);

// The registers as the import driver takes them.
std::vector<RegistroImportado> RegistrosImportadosEcf();
