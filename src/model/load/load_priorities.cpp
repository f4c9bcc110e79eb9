// Branching priorities (from an array or a priority file, and written to
// one) and the priorities of the infeasible-set finder.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/rng/rng.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/record/structure.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

constexpr const char* kDefaultPriorityFile = "pemlo.pri";
constexpr int kPriorityLineBuffer = 255;  // 254 characters and the terminator
constexpr int kPrioritySeed = 10007;
constexpr int kShortestNameConsidered = 8;
constexpr int kNameFieldExtra = 5;

alloc_count column_capacity(const ModelRecord* model) {
  return static_cast<alloc_count>(std::max({model->n_vars, model->col_capacity, 1}));
}

alloc_count row_capacity(const ModelRecord* model) {
  return static_cast<alloc_count>(std::max({model->n_cons, model->row_capacity, 1}));
}

int load_priorities(ModelRecord* model, const int* priorities) {
  if (!model->branch_priorities &&
      IntCalloc(&model->branch_priorities, column_capacity(model), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  int rc = 0;
  for (int j = 0; j < model->n_vars; ++j) {
    if (priorities[j] < 0) {
      rc = PMERR_INDEX_OUT_OF_RANGE;
      continue;
    }
    model->branch_priorities[j] = priorities[j];
  }
  return rc;
}

// Reads "name priority" lines; on failure `token` holds the last name read.
int read_priorities(ModelRecord* model, const char* path, char* token) {
  if (model->branch_priorities) {
    if (model->n_vars > 0)
      std::fill(model->branch_priorities, model->branch_priorities + model->n_vars, 0);
  } else if (IntCalloc(&model->branch_priorities, column_capacity(model), PM_HERE)) {
    return PMERR_OUT_OF_MEMORY;
  }
  std::FILE* in = std::fopen(path, "r");
  if (!in) return PMERR_CANNOT_OPEN_FILE;
  char line[kPriorityLineBuffer];
  char name[kPriorityLineBuffer];
  int rc = 0;
  while (std::fgets(line, kPriorityLineBuffer, in)) {
    int priority = 0;
    if (std::sscanf(line, " %254s %d ", name, &priority) != 2) continue;
    std::strcpy(token, name);
    int index = -1;
    rc = PMgetVariableIndex(model, name, &index);
    if (rc) break;
    if (index >= 0 && index < model->n_vars && priority > 0)
      model->branch_priorities[index] = priority;
  }
  std::fclose(in);
  PMfreevarHashMemory(model);
  return rc;
}

int write_priorities(ModelRecord* model, const char* path, int mode) {
  // The dimensions and column counts of an unloaded model are unavailable.
  if (model->status == 13) return PMERR_INTERNAL_ERROR;
  const int n = std::max(model->n_vars, 0);
  std::vector<int> generated;
  const int* priorities = model->branch_priorities;
  if (!priorities) {
    if (mode > 0) return PMERR_INFO_NOT_AVAILABLE;
    generated.resize(static_cast<std::size_t>(n) + 1);
    RGRecord* rg = PMcreateRG(model->env, -1);
    if (!rg) return PMERR_OUT_OF_MEMORY;
    PMsetRGSeed(rg, kPrioritySeed);
    if (mode == 0) {
      pm_randperm(rg, n, generated.data());
    } else {
      for (int j = 0; j < n; ++j) generated[j] = PMgetInt32RV(rg, 0, -mode);
    }
    PMdisposeRG(&rg);
    priorities = generated.data();
  }
  // Field width: 5 more than the longest name, names counted as 8 or more.
  int longest = kShortestNameConsidered;
  std::vector<char> name(static_cast<std::size_t>(std::max(model->col_name_length, 0)) + 64);
  for (int j = 0; j < n; ++j) {
    if (PMgetVariableNamej(model, j, name.data()) == 0)
      longest = std::max(longest, static_cast<int>(std::strlen(name.data())));
  }
  const int width = longest + kNameFieldExtra;
  std::FILE* out = std::fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  for (int j = 0; j < n; ++j) {
    if (PMgetVariableNamej(model, j, name.data()) != 0 || name[0] == '\0')
      std::snprintf(name.data(), name.size(), "  C%-7d", j + 1);
    std::fprintf(out, "  %-*s    %12d\n", width, name.data(), priorities[j]);
  }
  std::fclose(out);
  if (model->splex_pam && model->splex_pam->lp_printlevel != 0)
    PMlogmodtid(model, 1, "\nExported variable priorities as '%s'", path);
  return 0;
}

// The largest of the model's LP, MIP and NLP print levels.
int base_print_level(const ModelRecord* model) {
  int level = 0;
  if (model->splex_pam) level = std::max(level, model->splex_pam->lp_printlevel);
  if (model->bandb_pam) level = std::max(level, model->bandb_pam->mip_printlevel);
  if (model->nlp_pam) level = std::max(level, model->nlp_pam->nlp_printlevel);
  return level;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMloadVarPriorities(pPMmodel pModel, const int* panCprior) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!panCprior) {
    pm::pm_free(&pModel->branch_priorities);
    return 0;
  }
  return pm::api_guard([&] { return pm::load_priorities(pModel, panCprior); });
}

extern "C" PM_API int PMreadVarPriorities(pPMmodel pModel, const char* pszFname) {
  if (!pModel) return PMERR_NULL_POINTER;
  char token[pm::kPriorityLineBuffer] = "";
  int rc = PMERR_NULL_POINTER;
  if (pszFname) rc = pm::api_guard([&] { return pm::read_priorities(pModel, pszFname, token); });
  if (rc) {
    char message[PM_MAX_ERRMSG_LENGTH] = "";
    PMgetErrorMessage(pModel->env, rc, message);
    if (pm::base_print_level(pModel) > 0)
      pm::PMlogmodtid(pModel, 1, "\nWarning: %s (token:'%s', error:%d)", message, token, rc);
  }
  return rc;
}

extern "C" PM_API int PMwriteVarPriorities(pPMmodel pModel, const char* pszFname, int nMode) {
  if (!pModel) return PMERR_NULL_POINTER;
  const char* path = pszFname && pszFname[0] ? pszFname : pm::kDefaultPriorityFile;
  return pm::api_guard([&] { return pm::write_priorities(pModel, path, nMode); });
}

extern "C" PM_API int PMloadIISPriorities(pPMmodel pModel, const int* panRprior,
                                          const int* panCprior) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!panCprior) {
    pm::pm_free(&pModel->col_iis_priorities);
    return 0;
  }
  if (!panRprior) {
    pm::pm_free(&pModel->row_iis_priorities);
    return 0;
  }
  if ((!pModel->col_iis_priorities &&
       pm::IntCalloc(&pModel->col_iis_priorities, pm::column_capacity(pModel), PM_HERE)) ||
      (!pModel->row_iis_priorities &&
       pm::IntCalloc(&pModel->row_iis_priorities, pm::row_capacity(pModel), PM_HERE)))
    return PMERR_OUT_OF_MEMORY;
  if (pModel->n_vars > 0)
    std::memcpy(pModel->col_iis_priorities, panCprior, sizeof(int) * pModel->n_vars);
  if (pModel->n_cons > 0)
    std::memcpy(pModel->row_iis_priorities, panRprior, sizeof(int) * pModel->n_cons);
  return 0;
}
