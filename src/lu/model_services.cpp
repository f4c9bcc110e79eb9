// The owning model's services used by the LU engine interface: its LP
// parameter block, its log path and its file name.
#include <cstdio>

#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/splex_pam.h"

namespace pm {

bool pmi_lu_model_params(const ModelRecord* model, LuModelParams* params) {
  if (!model || !model->splex_pam || !params) return false;
  const SplexPam& p = *model->splex_pam;
  params->lu_num_candits = p.lu_num_candits;
  params->lu_max_updates = p.lu_max_updates;
  params->lu_print_level = p.lu_print_level;
  params->lp_prtfg = p.lp_prtfg;
  params->lu_update_type = p.lu_update_type;
  params->lu_mode = p.lu_mode;
  params->profiler_level = p.profiler_level;
  params->lu_eps_diag = p.lu_eps_diag;
  params->lu_eps_nonz = p.lu_eps_nonz;
  params->lu_eps_pivabs = p.lu_eps_pivabs;
  params->lu_ini_rcond = p.lu_ini_rcond;
  params->lu_spvtol_update = p.lu_spvtol_update;
  params->lu_spvtol_ftran = p.lu_spvtol_ftran;
  params->lu_spvtol_btran = p.lu_spvtol_btran;
  return true;
}

void pmi_lu_model_log(ModelRecord* model, int flag, const char* text) {
  if (!model || !text) return;
  PMlogmod(model, flag, "%s", text);
}

// The current iteration and LP count are not yet available from the model
// record; the engine then labels its log lines with 0.
int pmi_lu_model_iinfo(ModelRecord* model, int key, int* value) {
  (void)model;
  (void)key;
  (void)value;
  return 1;
}

void pmi_lu_model_filename(ModelRecord* model, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  buffer[0] = '\0';
  if (!model || model->model_file_name[0] == '\0') return;
  int n;
  if (model->model_dir_name[0] != '\0') {
    n = std::snprintf(buffer, size, "%s/%s", model->model_dir_name, model->model_file_name);
  } else {
    n = std::snprintf(buffer, size, "%s", model->model_file_name);
  }
  if (n < 0 || static_cast<std::size_t>(n) >= size) buffer[0] = '\0';
}

}  // namespace pm
