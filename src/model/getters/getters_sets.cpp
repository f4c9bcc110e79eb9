// Getters of a model's special ordered and cardinality sets and of its
// semicontinuous columns. Every output is optional; nothing is changed.
#include <cstring>

#include "model/record/model.h"

namespace {

// The stored limit of a type-4 set, else 0.
int cardinality_limit(const ModelRecord* model, int s) {
  return model->set_types[s] == 4 && model->set_cardinalities ? model->set_cardinalities[s] : 0;
}

}  // namespace

extern "C" PM_API int PMgetSETSData(pPMmodel pModel, int* pnSETS, int* pnSETSnnz,
                                    char* pachSETtype, int* paiCARDnum, int* paiSETSnnz,
                                    int* paiSETSbegcol, int* paiSETScols) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->set_starts ? pModel->set_count : 0;
  if (pnSETS) *pnSETS = count;
  if (pnSETSnnz) *pnSETSnnz = count > 0 ? pModel->set_member_count : 0;
  if (count <= 0) return 0;
  int position = 0;
  for (int s = 0; s < count; ++s) {
    const int length = pModel->set_lengths[s];
    if (pachSETtype) pachSETtype[s] = pModel->set_types[s];
    if (paiCARDnum) paiCARDnum[s] = cardinality_limit(pModel, s);
    if (paiSETSnnz) paiSETSnnz[s] = length;
    if (paiSETSbegcol) paiSETSbegcol[s] = position;
    if (paiSETScols && length > 0)
      std::memcpy(paiSETScols + position, pModel->set_members + pModel->set_starts[s],
                  sizeof(int) * static_cast<std::size_t>(length));
    position += length;
  }
  if (paiSETSbegcol) paiSETSbegcol[count] = position;
  return 0;
}

extern "C" PM_API int PMgetSETSDatai(pPMmodel pModel, int iSet, char* pachSETType,
                                     int* piCardnum, int* piNnz, int* paiVar) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pModel->set_starts || iSet < 0 || iSet >= pModel->set_count)
    return PMERR_INDEX_OUT_OF_RANGE;
  const int type = pModel->set_types[iSet];
  const int length = pModel->set_lengths[iSet];
  if (pachSETType) pachSETType[0] = static_cast<char>(type);
  if (piCardnum) *piCardnum = type == 1 ? 1 : cardinality_limit(pModel, iSet);
  if (piNnz) *piNnz = length;
  if (paiVar && length > 0)
    std::memcpy(paiVar, pModel->set_members + pModel->set_starts[iSet],
                sizeof(int) * static_cast<std::size_t>(length));
  return 0;
}

extern "C" PM_API int PMgetSemiContData(pPMmodel pModel, int* pnSC, int* paiVar,
                                        double* padL, double* padU) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->semicont_columns ? pModel->semicont_count : 0;
  if (pnSC) *pnSC = count;
  for (int p = 0; p < count; ++p) {
    const int col = pModel->semicont_columns[p];
    if (paiVar) paiVar[p] = col;
    if (padL) padL[p] = pModel->semicont_lower_levels[p];
    if (padU) padU[p] = pModel->upper_bounds[col];
  }
  return 0;
}
