// Stands in for the release of the simplex work record until the simplex
// framework builds the record and its real release: no model holds a work
// record before then, so there is nothing to free. The issue that builds
// freeglp deletes this file.
#include "model/model.h"

namespace pm {

void freeglp(GLP* glp) { (void)glp; }

}  // namespace pm
