// Tree surgery and the node LP: moving the working state and the node LP
// between two nodes through their common ancestor (undo up, apply down,
// one flush), attaching and folding children, inserting modification nodes
// above a node, splicing nodes out, moving children and fixing lists, and
// removing a node from the open set.
#pragma once

#include <cstdint>

#include "mip/data/ipdata.h"

namespace pm {

// Moves the LP from prev's changes to cur's: 0, or 2001 before anything
// moved. *first_infeasible (may be null) = first applied node that crossed a bound.
int node_constructLP(std::uint32_t prev, std::uint32_t cur, ::bnb* s,
                     std::uint32_t* first_infeasible, int tag);
// Attaches *child below cur (or folds its bound change into cur, then *child = cur): 0.
int insert_node(std::uint32_t cur, ::bnb* s, std::uint32_t* child, int depth_increment, int keep);
// Inserts q between p and p's parent (p not a root), merging equal bound changes when merge > 0.
void node_insert_parent(std::uint32_t p, std::uint32_t q, ::bnb* s, int merge);
// Splices p out of the tree: 1 when done, 0 when not possible.
int node_delete_from_tree(std::uint32_t p, ::bnb* s);
// q takes over p's children.
void node_switch_children(std::uint32_t p, std::uint32_t q, ::bnb* s);
// Appends p's fixing list to q's.
void node_transfer_bin_node(std::uint32_t p, std::uint32_t q, ::bnb* s);
// Takes node n out of the open set, releases its basis, keeps the LP consistent, frees it.
void node_remove(std::uint32_t n, ::bnb* s);

}  // namespace pm
