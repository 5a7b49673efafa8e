#pragma once
// The EFD Contribuições layout catalogue (EFD_CTRIB_0120_VER, EFD_CTRIB_0121_BLOCOS,
// EFD_CTRIB_0122_TABS, EFD_CTRIB_0123_CAMPOS) described for the shared catalogue routines: the
// queries of its four levels, the statements of its editor and its delete guards.

#include "core/catalogolayout.h"

const CatalogoLayout& CatalogoEfdContrib();

// The catalogue of the auxiliary code tables (EFDCT_TAB_0_CATALOGO), a catalogue of one level: a
// row that EFDCT_TAB_4_3_18 refers to is not deleted.
const CatalogoLayout& CatalogoTabsAuxEfdContrib();
