// Map from text keys to untyped pointers, on the red-black dictionary.
//
// The map keeps its own copy of every key. Values given to pmz_map_set stay
// the caller's while they are replaced or removed (value NULL removes a key),
// but pmz_map_free releases every value still stored with std::free, so
// owners remove their entries before they destroy what the values point to.
// Values given to pmz_map_set_x are text copies that the map owns.
//
// A process-wide log level (0 at start) turns the map's messages on standard
// output on when positive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers/dict.h"

namespace pm {

using pmz_map = dict;

// The map's hooks: strcmp order; plain node allocation; node release that
// frees the data when set, then the key when set, then the node.
int cpi_comp_str(const void* a, const void* b);
dnode* cpi_dnode_alloc(void* context);
void cpi_dnode_free(dnode* node, void* context);

// New empty map, or NULL when out of memory.
pmz_map* pmz_map_new(dictcount_t maxcount);

// Maps the key to the value (NULL removes the key). 0 on success, -1 for a
// NULL map or key, 2015 when the entry cannot be allocated (the map is then
// unchanged).
int pmz_map_set(pmz_map* map, const char* key, void* value);

// As pmz_map_set with a copy of the value text, owned by the map. 0, or -1
// for a NULL map or key or a failed allocation (the map is then unchanged).
int pmz_map_set_x(pmz_map* map, const char* key, const char* value);

// The stored pointer, or NULL when the key is absent or an argument is NULL.
void* pmz_map_get(const pmz_map* map, const char* key);

// Frees every entry (node, key copy and stored value) and the map, and sets
// *map to NULL. A NULL address does nothing.
void pmz_map_free(pmz_map** map);

// Writes the pointer in "%p" notation, truncated to size - 1 characters;
// returns the formatter's result (-1 for a NULL buffer of nonzero size).
int pmz_map_ptr2str(const void* pointer, char* text, std::size_t size);

void pmz_map_set_loglev(int level);

}  // namespace pm
