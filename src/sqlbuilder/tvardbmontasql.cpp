/*
 * Holds the SQL builder's connection values; LimpaDados resets every field by assigning a fresh
 * object, and EstaPreenchida recomputes Preenchida on each call.
 */
#include "sqlbuilder/tvardbmontasql.h"

#include "core/programa.h"

TVarDbMontaSql VarDbMontaSql;

void TVarDbMontaSql::LimpaDados() { *this = TVarDbMontaSql(); }

bool TVarDbMontaSql::EstaPreenchida() {
  Preenchida = !Diretorio.isEmpty() && !Arquivo.isEmpty() && !Servidor.isEmpty() && !Usuario.isEmpty() &&
               !Senha.isEmpty();
  return Preenchida;
}

QString TVarDbMontaSql::CaminhoBancoDeDados() const { return Diretorio + QLatin1Char('/') + Arquivo; }

QString TVarDbMontaSql::ObtemTitulo() {
  if (Titulo.isEmpty()) Titulo = TituloVersaoPrograma();
  return Titulo;
}
