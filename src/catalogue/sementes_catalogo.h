#pragma once
// The rows that the layout catalogues of ECD, ECF and EFD ICMS/IPI start with, as data: the
// blocks of version 1 and the registers of those blocks, in the order of their codes (the
// first row is CODIGO 1). The texts are UTF-8 here and stored as Windows-1252.

#include <span>

struct BlocoSemente {
  const char* bloco;   // BLOCO: the block's letter or digit
  const char* titulo;  // DESCRICAO (the EFD ICMS/IPI titles are padded when stored)
};

struct RegistroSemente {
  int codbloco;             // CODIGO of the register's block
  const char* reg;          // the register code, four characters
  const char* nivel;        // the register's level (ECD: into OBS; EFD ICMS/IPI: NIVEL; ECF: none)
  const char* ocorrencias;  // OCORRENCIAS as stored (ECF: none)
  const char* titulo;       // the register's title, trailing blank included where it has one
};

std::span<const BlocoSemente> BlocosSementeEcd();
std::span<const RegistroSemente> RegistrosSementeEcd();
std::span<const BlocoSemente> BlocosSementeEcf();
std::span<const RegistroSemente> RegistrosSementeEcf();
std::span<const BlocoSemente> BlocosSementeEfdIcms();
std::span<const RegistroSemente> RegistrosSementeEfdIcms();
