#pragma once
// The connection values that a caller hands to the SQL builder before opening it.

#include <QString>

class TVarDbMontaSql {
 public:
  void LimpaDados();
  bool EstaPreenchida();  // folder, file, server, user and password filled; stored in Preenchida
  QString CaminhoBancoDeDados() const;  // folder + "/" + file
  // The title; an empty one first becomes the program's version caption.
  QString ObtemTitulo();

  bool Preenchida = false;
  QString Diretorio;
  QString Arquivo;
  QString Servidor;
  QString Usuario;
  QString Senha;
  QString Titulo;
};

extern TVarDbMontaSql VarDbMontaSql;
