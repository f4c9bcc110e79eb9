// LU engine interface of the simplex. Every operation on the basis
// factorization goes through these functions; each reads the engine number
// `lucore` of the work record and forwards to that engine's object.
//
// Engine numbers: 3 is CLU (column LU with an eta file), 4 is SLU (the
// default; 0 selects it when the record is built) and 7 is XHLU (over the
// BASICLU kernel). 5 and 6 are reserved without an engine: creating an engine
// for any number other than 3, 4 and 7 answers 2029.
//
// Status codes of a factorization or update: 0 valid, 1 singular, 2 out of
// memory, 3 numerical error or bad request, 4 storage exhausted (refactor),
// 5 no factorization.
#pragma once

#include <cstddef>

#include "model/info/profiler_entry.h"
#include "simplex/record/glp.h"

struct slu;

namespace pm {

// Information keys of the LU statistics (mapped to engine items 3004..3007).
enum { PMI_LU_INFO_FIRST = 21500, PMI_LU_INFO_LAST = 21503 };

// Creation, destruction, callbacks.
int PMI_lu_create(GLP* glp);
void PMI_lu_delete(GLP* glp);
int PMI_lu_redim(GLP* glp, int m);
int PMI_lu_datacol(GLP* glp, int j, int** indices, double** values);
void PMI_lback_slu(slu* object, const char* text, void* glp);
struct xhlu_engine;
void PMI_lback_xhlu(xhlu_engine* object, const char* text, void* glp);

// Factorization and updates.
int PMI_lu_fact(GLP* glp);
// Marks the factorization just made as fresh for the current basis head;
// PMI_lu_take_fresh then answers 1 (once) while no update, parameter change
// or other basis head came in between, so a refactorization can be skipped.
void PMI_lu_mark_fresh(GLP* glp);
int PMI_lu_take_fresh(GLP* glp);
// Key of the basis head rbas (never 0 for a record with rows).
unsigned long long PMI_lu_basis_key(const GLP* glp);
int PMI_lu_update(GLP* glp);
int PMI_lu_get_wfact(GLP* glp);
int PMI_lu_eta_size(GLP* glp);
void PMI_lu_eta_roll(GLP* glp, int k);
void PMI_lu_reset_lusp(GLP* glp);
int PMI_lu_tpos(GLP* glp);

// Solves (always 0).
int PMI_lu_ftran(GLP* glp, sparsv* in, sparsv* out, int upd);
int PMI_lu_ftran2(GLP* glp, sparsv* in_a, sparsv* out_a, sparsv* in_b, sparsv* out_b, int upd);
int PMI_lu_btran(GLP* glp, sparsv* in, sparsv* out);

// Queries.
int PMI_lu_stat(GLP* glp);
int PMI_lu_get_rank(GLP* glp);
double PMI_lu_get_rcond(GLP* glp);
double PMI_lu_get_condest(GLP* glp, int kind);
int PMI_lu_npcand(GLP* glp);
int PMI_lu_num_pnonz(GLP* glp);
int PMI_lu_num_lnonz(GLP* glp);
int PMI_lu_num_unonz(GLP* glp);
int PMI_lu_sing_num(GLP* glp, int* k);
int PMI_lu_sing_idx(GLP* glp, int* position, int* row, int i);
int PMI_lu_get_iinfo(GLP* glp, int key, int* value);

// Parameters and options.
int PMI_lu_set_ipar(GLP* glp, int id, int value);
int PMI_lu_set_dpar(GLP* glp, int id, double value);
int PMI_lu_get_dpar(GLP* glp, int id, double* value);
int PMI_lu_set_vinfo(GLP* glp, int id, sparsv* vector);

// Diagnostics.
int PMI_lu_dump(GLP* glp, const char* path);
ProfilerEntry* PMI_lu_profiles(GLP* glp);
int PMI_lu_num_profiled(GLP* glp);

// ---- services of the owning model that the interface uses ----

// LP and LU parameters of the model's LP parameter block.
struct LuModelParams {
  int lu_num_candits = 0;
  int lu_max_updates = 0;
  int lu_print_level = 0;
  int lp_prtfg = 0;
  int lu_update_type = 1;
  int lu_mode = 0;
  int profiler_level = 0;
  double lu_eps_diag = 0.0;
  double lu_eps_nonz = 0.0;
  double lu_eps_pivabs = 0.0;
  double lu_ini_rcond = 0.0;
  double lu_spvtol_update = 0.0;
  double lu_spvtol_ftran = 0.2;
  double lu_spvtol_btran = 0.1;
};

// Fills `params` from the model's LP parameter block; false when the model
// has none.
bool pmi_lu_model_params(const ModelRecord* model, LuModelParams* params);
// Logs `text` through the model's log path with the flag word `flag`.
void pmi_lu_model_log(ModelRecord* model, int flag, const char* text);
// Current iteration / LP count information of the model; nonzero when the
// model cannot say.
int pmi_lu_model_iinfo(ModelRecord* model, int key, int* value);
enum { PMI_LU_MODEL_CUR_ITER = 1, PMI_LU_MODEL_CUR_LP_COUNT = 2 };
// File name (as read) of the model, or of its parent model when its own is
// empty; empty text when neither has one.
void pmi_lu_model_filename(ModelRecord* model, char* buffer, std::size_t size);

}  // namespace pm
