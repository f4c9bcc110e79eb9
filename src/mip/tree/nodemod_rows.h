// Row modifications of a node: right-hand sides (kind 3), row types and cut
// activation with a sense (kinds 10-12), coefficient raises and cuts
// (kinds 15, 16), and the slack-probed rows made equalities and back. All go
// to the node LP at once; a refusal of the model gives 2015.
#pragma once

#include "mip/tree/nodemod.h"

namespace pm {

// Bit of lpdata::row_status: a coefficient of the row was changed by a node.
inline constexpr int kRowCoefChanged = 0x80000;

// Kind 3: tightens a model row's rhs to mod_new when tighter than the root's: 0 or 2015.
int rhs_apply(node* m, ::bnb* s);
// Kind 3: restores mod_old (fourth word -1, never looser than the root) or the root rhs.
int rhs_undo(node* m, ::bnb* s);
// Kinds 10-12: a cut gets rhs mod_new, sense L/G/E and is activated (model rows: nothing).
int contype_apply_le(node* m, ::bnb* s);
int contype_apply_ge(node* m, ::bnb* s);
int contype_apply_eq(node* m, ::bnb* s);
// Kinds 10-12 undo: the cut is deactivated (model rows: nothing).
int contype_undo_gcons(node* m, ::bnb* s);
// Kind 15/16: raises / lowers coefficient (row in the fourth word, column mod_index).
int coe_apply_ge(node* m, ::bnb* s, int update);
int coe_apply_le(node* m, ::bnb* s, int update);
// Kind 15/16 undo: restores the coefficient (the original one when the row mark is released).
int coe_undo_ge(node* m, ::bnb* s, int update);
int coe_undo_le(node* m, ::bnb* s, int update);
// Every slack-probed 'L'/'G' model row becomes 'E' in the node LP.
void bnb_setup_sc_constrains(::bnb* s);
// Those rows get their own types back: 1 when some row changed, else 0.
int bnb_restore_sc_constrains(::bnb* s);

}  // namespace pm
