// Shared machinery of the in-place model edits: section growth, free slots
// behind matrix columns and the numbered post-modification steps that every
// edit runs a subset of.
#pragma once

#include "model/record/model.h"
#include "model/record/xsolver_table.h"

namespace pm {

// True when the model runs inside branch-and-bound (first LP role flag).
bool model_in_mip_mode(const ModelRecord* model);

// Grows (never shrinks) the per-column, per-row and nonzero sections to
// hold `capacity` entries; 0 or 2001. Arrays already grown keep their size
// on failure and the recorded capacity keeps its old value.
int grow_column_section(ModelRecord* model, int capacity);
int grow_row_section(ModelRecord* model, int capacity);
int grow_nonzero_section(ModelRecord* model, int capacity);

// Gives every column j at least extra[j] free slots behind its entries
// (columns move from the last to the first): 0 or 2001.
int add_column_room(ModelRecord* model, const int* extra);

// Appends `count` names (NULL: empty names) after the `old_count` names of
// one name kind, creating the kind (old names empty) when names are given
// and it has none; the offsets are resized to `offset_count` entries.
int append_names(char** text, int** offsets, int* capacity, int old_count, int count,
                 char* const* names, int offset_count);
// Keeps the names of the entries whose map entry is not -1, packed in order.
void compact_names(char* text, int* offsets, const int* map, int old_count);

// The installed outside solver of the model's environment, or NULL.
ExternalSolverRecord* model_outside_solver(const ModelRecord* model);

// An optional outside-solver slot of the model's environment (NULL when
// there is no outside solver or the slot is empty), and its call shape.
inline PMxsGeneric xs_slot(const ModelRecord* model, PMxsGeneric ExternalSolverRecord::*member) {
  const ExternalSolverRecord* record = model_outside_solver(model);
  return record ? record->*member : nullptr;
}
template <class Slot>
Slot slot_of(PMxsGeneric generic) {
  return reinterpret_cast<Slot>(reinterpret_cast<void (*)()>(generic));
}

// Post-modification steps (numbered as in the modification framework).
void post_loaded_mark(ModelRecord* model);                        // 1
// Step 1 without its change of the basis status (side-structure edits).
void post_status_mark(ModelRecord* model);
void post_mip_and_binary_copy(ModelRecord* model, int flags);     // 2
void post_presolve_data(ModelRecord* model);                      // 3
// 4: the slot is called by the caller through `forward` when a task and the
// slot exist; returns the slot's code (0 otherwise).
template <class Forward>
int post_forward_and_keep(ModelRecord* model, bool has_slot, Forward forward);
// 5: forward to the slot when present, else drop the outside task.
template <class Forward>
int post_forward_or_drop(ModelRecord* model, bool has_slot, Forward forward);
void post_nlp_solver_memory(ModelRecord* model);                  // 6
void post_jacobian(ModelRecord* model);                           // 7
void post_row_copy(ModelRecord* model);                           // 8
void post_cut_pool(ModelRecord* model);                           // 9
void post_derived_analyses(ModelRecord* model, bool ius_with_iis_only);  // 10
void post_statistics(ModelRecord* model);                         // 11

// Grows an int, double or char array to hold `count` entries (at least
// one), keeping its contents: 0 or 2001.
int resize_ints(int** array, long long count);
int resize_doubles(double** array, long long count);
int resize_chars(char** array, long long count);

// Drops the outside-solver task through the environment's deletion slot.
void drop_outside_task(ModelRecord* model);
// Frees all solver memory but keeps the outside task attached.
void free_solver_memory_keep_task(ModelRecord* model);

}  // namespace pm

#include "model/modify/modify_common.inl"
