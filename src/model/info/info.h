// Information items: the key table, the kind tests, the model-type code and
// label, and the cut counts of the MIP search. PMgetInfo and its typed
// forms are the exported entries of pemlo.h.
#pragma once

#include "model/record/model.h"

// Stochastic information items (the stochastic subsystem answers them; 2009
// for keys it does not know). `index` is -1 for scalar items.
extern "C" int PMgetStocInfo(pPMmodel model, int key, int index, void* result);

namespace pm {

// Version numbers of the library: major, minor, build, revision.
inline constexpr int kLibraryVersion[4] = {16, 0, 7099, 68};

// The common guard of the model getters: 2010 for a null model, 2009 when
// nothing is loaded or a host callback forbids data queries.
inline int model_query_guard(const ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->status == 13 || model->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  return 0;
}

enum class InfoKeyKind : char { kInt = 'I', kDouble = 'D', kText = 'S' };

struct InfoKey {
  int key;
  InfoKeyKind kind;
  bool listed;       // accepted by the kind tests
  const char* name;  // public id, "" when the key has none
};

// The whole key table in ascending key order, and its row count.
const InfoKey* info_key_table(int* count);
// The row of a key, or NULL.
const InfoKey* find_info_key(int key);
// Key of a public id name: 0, or 2009 when no row has that name.
int info_key_by_name(const char* name, int* key);

// Readers of one item for the formatted reports: 0 or an error code; a
// text item is cut to 255 characters in its 256-byte buffer.
int info_read_int(ModelRecord* model, int key, int* value);
int info_read_double(ModelRecord* model, int key, double* value);
int info_read_text(ModelRecord* model, int key, char* buffer);

int int_info_ok(int key);
int dou_info_ok(int key);
int string_info_ok(int key);

int PMI_get_model_type(ModelRecord* model, int* type);
const char* PMI_model_type_str(ModelRecord* model);
int PMgetCutCount(ModelRecord* model, int type, int* count);

// The thread-load text "|p0%|p1%|...|" of `count` work values (see
// PMgetInfo); writes at most 256 bytes.
void thread_load_text(int count, const double* values, char* text);

// Status names 1..15, "N/A" for any other value.
const char* pmi_get_model_szstatus(int status);
// Compiler line; returns the number of characters written.
int pmi_get_compiler_info(char* buffer, const char* prefix);

// Heap copies of a text (with a prefix); NULL when memory runs out. The
// caller frees them with pm_free.
char* pmi_strdup(const char* text);
char* pmi_strdup_prefix(const char* text, const char* prefix);

}  // namespace pm
