#pragma once
// The EFD Contribuições layout catalogue (EFD_CTRIB_0120_VER, EFD_CTRIB_0121_BLOCOS,
// EFD_CTRIB_0122_TABS, EFD_CTRIB_0123_CAMPOS) described for the shared catalogue routines: the
// queries of its four levels, the statements of its editor and its delete guards.

#include "core/catalogolayout.h"

const CatalogoLayout& CatalogoEfdContrib();
