// Basis files: the basis of a linear model as a text file of status words,
// as a coordinate file of the basis matrix, or as a fixed-form MPS model
// whose matrix is the basis matrix. PMwriteBasis chooses them by its format
// (2 MPS, 3 text, 4 matrix).
#pragma once

#include "pemlo.h"

namespace pm {

// 0, 2010 (NULL model or path), 2009 (no basis in the solution record),
// 2015 (a model with quadratic, conic or nonlinear nonzeros), 2002 (file
// not created or not completely written).
int PMIwriteBasTxtFile(pPMmodel model, const char* path);
// The same codes, and 2044 when the basic columns and rows do not number
// the rows (the file is written all the same).
int PMIwriteBasMtxFile(pPMmodel model, const char* path);
// 0, 2010, 2002, 2005 (a row that is not E, G, L or a range row, or no
// usable basis; the file stays as written so far).
int PMIwriteBasMPSFile(pPMmodel model, const char* path);

}  // namespace pm
