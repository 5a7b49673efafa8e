#include "sqlbuilder/tvardbmontasql.h"

TVarDbMontaSql VarDbMontaSql;

void TVarDbMontaSql::LimpaDados() { *this = TVarDbMontaSql(); }

bool TVarDbMontaSql::EstaPreenchida() {
  Preenchida = !Diretorio.isEmpty() && !Arquivo.isEmpty() && !Servidor.isEmpty() && !Usuario.isEmpty() &&
               !Senha.isEmpty();
  return Preenchida;
}
