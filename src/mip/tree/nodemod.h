// Node modifications: applying and undoing a node's own bound change (integer
// or continuous), its GUB choice and its list of binary fixings against the
// search's working state (integer bounds, fixed count, row activity bounds,
// node LP), and the bounds stack that defers integer bound changes so that a
// whole path reaches the LP in one lower- and one upper-bound call.
#pragma once

#include <cstdint>

#include "mip/data/ipdata.h"

namespace pm {

// Modification kinds of node::mod_kind.
inline constexpr std::int8_t kModNone = 0;
inline constexpr std::int8_t kModIntUpper = 1;   // integer upper bound of column mod_index
inline constexpr std::int8_t kModIntLower = 2;   // integer lower bound of column mod_index
inline constexpr std::int8_t kModRhs = 3;        // right-hand side of a row
inline constexpr std::int8_t kModGub = 5;        // GUB choice: column mod_index, row in heap_pos
inline constexpr std::int8_t kModListOnly = 6;   // only the fixing list
inline constexpr std::int8_t kModRowType = 7;    // row type, or activation of a cut
inline constexpr std::int8_t kModContUpper = 8;  // continuous upper bound (float words)
inline constexpr std::int8_t kModContLower = 9;  // continuous lower bound (float words)
inline constexpr std::int8_t kModCutLe = 10;     // a cut made 'L' with rhs mod_new
inline constexpr std::int8_t kModCutGe = 11;     // a cut made 'G' with rhs mod_new
inline constexpr std::int8_t kModCutEq = 12;     // a cut made 'E' with rhs mod_new
inline constexpr std::int8_t kModCoefUp = 15;    // coefficient raised (float words)
inline constexpr std::int8_t kModCoefDown = 16;  // coefficient lowered (float words)

// Bit of the per-integer flag words (ipdata::int_work2): fixed for the whole search.
inline constexpr int kIntFixedForSearch = 0x20;
// Bit of lpdata::row_status: the row was made an equality by the slack probing.
inline constexpr int kRowProbedEquality = 0x20;

// The float held in a modification word, and the word holding a float.
float mod_word_float(std::int32_t word);
std::int32_t mod_float_word(float value);

// Applies node k's fixing list (with_list) and own modification; returns the
// number of integer bound changes that crossed the opposite bound. *rc gets
// 0 or 2015 (the LP refused a change; the other layers already changed).
int apply_modification(std::uint32_t k, ::bnb* s, int stack, int update, int with_list, int* rc);
// Undoes node k's own modification, then its fixing list (with_list): 0 or 2015.
int undo_modification(std::uint32_t k, ::bnb* s, int stack, int update, int with_list);
// Undoes only what node k changed on column j: 0 or 2015.
int undo_modification_j(std::uint32_t k, ::bnb* s, int stack, int update, int with_list, int j);
// Applies node k's fixing list, freeing redundant cells (update): the
// infeasible count; *rc 0 or 2015.
int apply_bin_modification(std::uint32_t k, ::bnb* s, int stack, int update, int* rc);
// Applies one cell; 1 when it proved redundant. Adds its infeasibility to *count.
int apply_bin_node_modification(std::int32_t cell, ::bnb* s, int stack, int update, int* count,
                                int* rc);
// Undoes node k's fixing list (all cells, or those on column j): 0 or 2015.
int undo_bin_modification(std::uint32_t k, ::bnb* s, int stack, int update);
int undo_bin_modification_j(std::uint32_t k, ::bnb* s, int stack, int update, int j);

// Integer bound changes of the modification words of m: 0 or 2015; *infeasible
// is 1 when the new bound crosses the opposite one.
int upperbound_apply(node* m, ::bnb* s, int stack, int update, int* infeasible);
int lowerbound_apply(node* m, ::bnb* s, int stack, int update, int* infeasible);
// Restores the recorded old integer bound: 0 or 2015.
int upperbound_undo(node* m, ::bnb* s, int stack, int update);
int lowerbound_undo(node* m, ::bnb* s, int stack, int update);
// Continuous bounds, sent to the LP at once and limited by the global bounds: 0 or 2015.
int upperbound_cont_apply(node* m, ::bnb* s);
int upperbound_cont_undo(node* m, ::bnb* s);
int lowerbound_cont_apply(node* m, ::bnb* s);
int lowerbound_cont_undo(node* m, ::bnb* s);
// GUB choice: every other member of the row is fixed away (apply) or freed (undo): 0 or 2015.
int gubbound_apply(node* m, ::bnb* s, int stack, int update);
int gubbound_undo(node* m, ::bnb* s, int stack, int update);
// Row type of a model row from mod_new, or activation of a cut: 0.
int contype_apply(node* m, ::bnb* s);
// Restores a model row's type from row_sign, or deactivates a cut: 0.
int contype_undo(node* m, ::bnb* s);

// Sends the deferred bounds that differ from the LP's in one lower- and one
// upper-bound call, values through w; empties both stacks: 0 or 2015.
int bnb_update_bounds_stack(::bnb* s, double* w);
// Test aid, per thread: calls made through the two bound modifiers below.
struct BoundCallProbe {
  std::uint64_t lower = 0;  // bnb_PMmodifyLowerBounds calls
  std::uint64_t upper = 0;  // bnb_PMmodifyUpperBounds calls
};
BoundCallProbe& bound_call_probe();
// The model's bound modifiers on the node LP; their result.
int bnb_PMmodifyLowerBounds(::bnb* s, int count, const int* cols, const double* values);
int bnb_PMmodifyUpperBounds(::bnb* s, int count, const int* cols, const double* values);

}  // namespace pm
