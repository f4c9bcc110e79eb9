// Variables counted by kind and the constraints that hold them; the
// library's version, build and compiler texts.
#include <cstdio>
#include <vector>

#include "core/api_guard.h"
#include "model/info/info.h"

namespace pm {
namespace {

bool binary_bounds(const ModelRecord* model, int j) {
  return model->lower_bounds[j] == 0.0 && model->upper_bounds[j] == 1.0;
}

int count_by_type(ModelRecord* model, int* cont, int* bin, int* ints) {
  if (int rc = model_query_guard(model)) return rc;
  if (cont) *cont = 0;
  if (bin) *bin = 0;
  if (ints) *ints = 0;
  int c = 0, b = 0, g = 0;
  if (!model->column_types) {
    c = model->n_vars;
  } else {
    for (int j = 0; j < model->n_vars; ++j) {
      const char type = model->column_types[j];
      if (type == 'C') {
        ++c;
      } else if (type == 'B' || binary_bounds(model, j)) {
        ++b;
      } else if (type == 'I') {
        ++g;
      }
    }
  }
  if (bin) {
    // Set members and semicontinuous columns count with the binaries.
    int set_members = 0, semicont = 0;
    PMgetSETSData(model, nullptr, &set_members, nullptr, nullptr, nullptr, nullptr, nullptr);
    PMgetSemiContData(model, &semicont, nullptr, nullptr, nullptr);
    b += set_members + semicont;
  }
  if (cont) *cont = c;
  if (bin) *bin = b;
  if (ints) *ints = g;
  return 0;
}

int count_rows_by_type(ModelRecord* model, int* cont, int* bin, int* ints) {
  if (int rc = model_query_guard(model)) return rc;
  if (cont) *cont = 0;
  if (bin) *bin = 0;
  if (ints) *ints = 0;
  const int m = model->n_cons;
  if (!model->column_types) {
    if (cont) *cont = m;
    return 0;
  }
  std::vector<unsigned char> mark(static_cast<std::size_t>(m), 0);
  for (int j = 0; j < model->n_vars; ++j) {
    const char type = model->column_types[j];
    unsigned char bit = 4;
    if (type == 'C')
      bit = 1;
    else if (type == 'B' || binary_bounds(model, j))
      bit = 2;
    const int start = model->column_starts[j];
    for (int p = start; p < start + model->column_lengths[j]; ++p) mark[model->row_indices[p]] |= bit;
  }
  int c = 0, b = 0, g = 0;
  for (unsigned char v : mark) {
    c += (v & 1) != 0;
    b += (v & 2) != 0;
    g += (v & 4) != 0;
  }
  if (cont) *cont = c;
  if (bin) *bin = b;
  if (ints) *ints = g;
  return 0;
}

}  // namespace

int pmi_get_compiler_info(char* buffer, const char* prefix) {
  if (!buffer) return 0;
#if defined(__clang__)
  const char* name = "Clang";
  const int version[3] = {__clang_major__, __clang_minor__, __clang_patchlevel__};
#elif defined(__GNUC__)
  const char* name = "GCC";
  const int version[3] = {__GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__};
#else
  const char* name = "unknown compiler";
  const int version[3] = {0, 0, 0};
#endif
  const int n = std::sprintf(buffer, "%s%s %d.%d.%d\n", prefix ? prefix : "", name, version[0],
                             version[1], version[2]);
  return n > 0 ? n : 0;
}

}  // namespace pm

extern "C" PM_API int PMgetVarTypeCount(pPMmodel pModel, int* pnCont, int* pnBin, int* pnInt) {
  return pm::api_guard([&] { return pm::count_by_type(pModel, pnCont, pnBin, pnInt); });
}

extern "C" PM_API int PMgetVarTypeCountByCons(pPMmodel pModel, int* pnConsWithCont,
                                              int* pnConsWithBin, int* pnConsWithInt) {
  return pm::api_guard([&] {
    return pm::count_rows_by_type(pModel, pnConsWithCont, pnConsWithBin, pnConsWithInt);
  });
}

extern "C" PM_API void PMgetVersionInfo(char* pachVernum, char* pachBuildDate) {
  if (pachVernum)
    std::sprintf(pachVernum, "%d.%d.%d.%03d", pm::kLibraryVersion[0], pm::kLibraryVersion[1],
                 pm::kLibraryVersion[2], pm::kLibraryVersion[3]);
  if (!pachBuildDate) return;
  // No outside barrier library is connected and no nonlinear solver library
  // reports a version in this build.
  char barrier[64];
  std::snprintf(barrier, sizeof barrier, "Barrier Solver Version %d.%d.%03d", 0, 0, 0);
  char nonlinear[64];
  std::snprintf(nonlinear, sizeof nonlinear, "Nonlinear Solver Version %g%s", 0.0, "");
  char name[PM_MAX_ERRMSG_LENGTH];
  char letter = 0;
  PMgetLibArch(name, &letter);
  std::sprintf(pachBuildDate, "%s %s\n%s, %s\nPlatform %s (%c)%s%s", __DATE__, __TIME__, barrier,
               nonlinear, name, letter, "", "");
}
