// Name hash table: maps names (rows, columns, cones, stages, scenarios, ...)
// to integer values, usually the index of the named object.
//
// A chained table with a bucket count fixed at initialisation. It also keeps
// the names: every inserted name is copied into one growing name buffer and
// indexed by a growing name array in insertion order. The name array and the
// buffer belong to the caller, who frees them after HashTable_Delete; every
// time either moves the table hands the new address back through the
// caller's pointer. Calling order: PMclearHashTable, HashTable_Initialize,
// any number of HashTable_Insert / HashTable_Lookup, HashTable_Delete.
#pragma once

#include <cstdint>

// A chain node: the name's slot in the name array, the value stored with the
// name, the next node of the same bucket (-1 at the end of the chain).
struct HashTableNode {
  int slot;
  int value;
  int next;
};

// Field order is part of the record's layout.
struct HashTable {
  int chain_steps;              // nodes passed over by failed comparisons
  int name_count;               // names inserted; the next name's slot
  std::uint32_t bucket_count;   // fixed at initialisation
  std::uint32_t current_bucket; // bucket of the most recently hashed name
  char** names;                 // slot i -> i-th name in the buffer (caller's)
  char* name_buffer;            // the names with their zero bytes (caller's)
  int name_capacity;            // slots of `names`
  std::uint32_t buffer_capacity;  // bytes of `name_buffer`
  std::uint32_t buffer_used;      // bytes of `name_buffer` in use
  int* bucket_heads;            // first node per bucket, -1 when empty
  int last_node;                // where the last failed lookup stopped, or -1
  HashTableNode* nodes;         // node k belongs to the k-th inserted name
  int node_capacity;            // nodes allocated
  int node_count;               // nodes in use
};

namespace pm {

// Bucket counts, ascending; the table takes the first not below the
// expected number of names (the last when all are below).
inline constexpr int kHashTablePrimeCount = 41;
extern const std::uint32_t kHashTablePrimes[kHashTablePrimeCount];

// Resets every field to 0 / absent (last node -1) except the node capacity
// and node count; frees nothing.
void PMclearHashTable(HashTable* table);

// Sets the table up for about `expected` names and hands a fresh zero-filled
// name array (bucket-count slots) and name buffer (8 bytes per bucket) back
// through the two addresses, which must hold NULL. 0; PMERR_OUT_OF_MEMORY
// (2001); PMERR_INTERNAL_ERROR (2015) for a NULL argument or a name array or
// buffer already present. A failed call allocates nothing.
int HashTable_Initialize(HashTable* table, char*** names, char** name_buffer,
                         std::uint32_t expected);

// The hash of a name: the ELF symbol hash over its bytes taken as signed
// 8-bit values, with a 64-bit accumulator. Equal to the standard ELF hash for
// 7-bit names.
std::uint64_t HashTable_NameHash(const char* name);
// Sets the current bucket to the name's hash modulo the bucket count.
void HashTable_Hash(HashTable* table, const char* name);

// The name's slot (its value is written through `value` when given), or -1
// when the name is absent or NULL.
int HashTable_Lookup(HashTable* table, const char* name, int* value);

// Adds `name` with `value`. The new name's slot (0, 1, 2, ...); -1 when the
// name is present already (nothing stored); PMERR_OUT_OF_MEMORY (2001) when
// growing failed; PMERR_INTERNAL_ERROR (2015) for a NULL argument or a table
// that is not initialised. A failed call leaves the names as they were. New
// addresses of the name array and buffer are written through the two
// addresses. Since a slot number can equal an error code, a caller that must
// tell them apart uses HashTable_TryInsert.
int HashTable_Insert(HashTable* table, const char* name, int value, char*** names,
                     char** name_buffer);
// As HashTable_Insert, with the slot written through `slot`: 0 when the name
// was stored, -1 when it was present already, or an error code.
int HashTable_TryInsert(HashTable* table, const char* name, int value, char*** names,
                        char** name_buffer, int* slot);

// Frees the bucket heads and the node array; the name array and buffer stay
// with the caller. 0; PMERR_INTERNAL_ERROR (2015) for a NULL table.
int HashTable_Delete(HashTable* table);

}  // namespace pm
