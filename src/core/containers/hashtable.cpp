// Name hash table (see hashtable.h).
#include "core/containers/hashtable.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/alloc.h"
#include "pemlo.h"

namespace pm {

const std::uint32_t kHashTablePrimes[kHashTablePrimeCount] = {
    29,      229,     883,     1671,    2791,    4801,    8629,    15289,   25303,
    34843,   65269,   99709,   129403,  147673,  166669,  201403,  222163,  242729,
    261431,  303491,  320237,  402761,  501131,  602309,  701507,  800999,  900551,
    1000619, 1100837, 1200359, 1500007, 2000003, 3000017, 4000037, 4500007, 5000011,
    6000011, 7000003, 8000009, 9000011, 9999991};

namespace {

static_assert(sizeof(HashTableNode) == 3 * sizeof(int) &&
                  alignof(HashTableNode) == alignof(int),
              "a chain node is three ints");

// The node array is a block of ints from the allocation helpers, three per
// node, zero-filled.
int allocate_nodes(HashTableNode** nodes, std::int64_t count) {
  int* block = nullptr;
  const int rc = IntCalloc(&block, static_cast<alloc_count>(count) * 3, PM_HERE);
  *nodes = reinterpret_cast<HashTableNode*>(block);
  return rc;
}

// Grows the node array; the old array stays in place on failure.
int grow_nodes(HashTable* table) {
  const std::int64_t capacity = table->node_capacity;
  const std::int64_t grown = capacity + capacity / 10 + 100000;
  if (grown > INT_MAX) return PMERR_OUT_OF_MEMORY;
  HashTableNode* fresh = nullptr;
  if (allocate_nodes(&fresh, grown) != 0) return PMERR_OUT_OF_MEMORY;
  if (table->node_count > 0)
    std::memcpy(fresh, table->nodes,
                static_cast<std::size_t>(table->node_count) * sizeof(HashTableNode));
  pm_free(&table->nodes);
  table->nodes = fresh;
  table->node_capacity = static_cast<int>(grown);
  return 0;
}

// Adds 100 slots to the name array, rebuilt against the name buffer.
int grow_names(HashTable* table, char*** names) {
  const std::int64_t grown = static_cast<std::int64_t>(table->name_capacity) + 100;
  if (grown > INT_MAX) return PMERR_OUT_OF_MEMORY;
  const int rc = PACharPtrRealloc(&table->names, table->name_buffer,
                                  static_cast<alloc_count>(table->name_count),
                                  static_cast<alloc_count>(grown), PM_HERE);
  if (rc != 0) return rc;  // the old array is still in place
  std::fill(table->names + table->name_count, table->names + grown, nullptr);
  table->name_capacity = static_cast<int>(grown);
  *names = table->names;
  return 0;
}

// Moves the names into a buffer `length` + 801 bytes larger and points every
// slot at the same offset in it; the old buffer stays in place on failure.
int grow_buffer(HashTable* table, std::size_t length, char** name_buffer) {
  const std::uint64_t grown =
      static_cast<std::uint64_t>(table->buffer_capacity) + length + 801;
  if (grown > UINT32_MAX) return PMERR_OUT_OF_MEMORY;
  char* fresh = nullptr;
  const int rc = CharCalloc(&fresh, grown, PM_HERE);
  if (rc != 0) return rc;
  char* old = table->name_buffer;
  std::memcpy(fresh, old, table->buffer_used);
  for (int i = 0; i < table->name_count; ++i)
    table->names[i] = fresh + (table->names[i] - old);
  pm_free(&table->name_buffer);
  table->name_buffer = fresh;
  table->buffer_capacity = static_cast<std::uint32_t>(grown);
  *name_buffer = fresh;
  return 0;
}

}  // namespace

void PMclearHashTable(HashTable* table) {
  if (!table) return;
  const int node_capacity = table->node_capacity;
  const int node_count = table->node_count;
  *table = HashTable{};
  table->last_node = -1;
  table->node_capacity = node_capacity;
  table->node_count = node_count;
}

int HashTable_Initialize(HashTable* table, char*** names, char** name_buffer,
                         std::uint32_t expected) {
  // All checks come first so that a refused call allocates nothing.
  if (!table || !names || !name_buffer) return PMERR_INTERNAL_ERROR;
  if (*names || *name_buffer) return PMERR_INTERNAL_ERROR;

  std::uint32_t buckets = kHashTablePrimes[kHashTablePrimeCount - 1];
  for (std::uint32_t prime : kHashTablePrimes) {
    if (prime >= expected) {
      buckets = prime;
      break;
    }
  }
  const std::int64_t node_capacity =
      std::min<std::int64_t>(expected, (static_cast<std::int64_t>(expected) + 1) / 10 + 1000);

  int* heads = nullptr;
  HashTableNode* nodes = nullptr;
  char** fresh_names = nullptr;
  char* fresh_buffer = nullptr;
  int rc = 0;
  if (IntMalloc(&heads, buckets, PM_HERE) != 0 || allocate_nodes(&nodes, node_capacity) != 0) {
    rc = PMERR_OUT_OF_MEMORY;
  } else {
    rc = CharPtrCalloc(&fresh_names, buckets, PM_HERE);
    if (rc == 0) rc = CharCalloc(&fresh_buffer, static_cast<alloc_count>(buckets) * 8, PM_HERE);
  }
  if (rc != 0) {
    pm_free(&heads);
    pm_free(&nodes);
    pm_free(&fresh_names);
    pm_free(&fresh_buffer);
    return rc;
  }
  std::fill(heads, heads + buckets, -1);

  table->bucket_count = buckets;
  table->last_node = -1;
  table->bucket_heads = heads;
  table->nodes = nodes;
  table->node_capacity = static_cast<int>(node_capacity);
  table->node_count = 0;
  table->names = fresh_names;
  table->name_capacity = static_cast<int>(buckets);
  *names = fresh_names;
  table->name_buffer = fresh_buffer;
  table->buffer_capacity = buckets * 8;
  table->buffer_used = 0;
  *name_buffer = fresh_buffer;
  table->name_count = 0;
  table->chain_steps = 0;
  table->current_bucket = 0;
  return 0;
}

std::uint64_t HashTable_NameHash(const char* name) {
  std::uint64_t h = 0;
  if (!name) return h;
  for (const char* p = name; *p != '\0'; ++p) {
    // Each byte enters as a signed 8-bit value; the sum wraps modulo 2^64.
    const auto c = static_cast<std::int64_t>(static_cast<signed char>(*p));
    h = h * 16 + static_cast<std::uint64_t>(c);
    const std::uint64_t g = h & 0xF0000000u;
    if (g != 0) h = (h ^ (g >> 24)) & ~g;
  }
  return h;
}

void HashTable_Hash(HashTable* table, const char* name) {
  if (!table) return;
  if (table->bucket_count == 0) {
    table->current_bucket = 0;
    return;
  }
  table->current_bucket =
      static_cast<std::uint32_t>(HashTable_NameHash(name) % table->bucket_count);
}

int HashTable_Lookup(HashTable* table, const char* name, int* value) {
  if (!table || !name || !table->bucket_heads || table->bucket_count == 0) return -1;
  HashTable_Hash(table, name);
  int node = table->bucket_heads[table->current_bucket];
  if (node == -1) {
    table->last_node = -1;
    return -1;
  }
  while (node != -1) {
    const HashTableNode& entry = table->nodes[node];
    if (std::strcmp(table->names[entry.slot], name) == 0) {
      if (value) *value = entry.value;
      return entry.slot;
    }
    table->last_node = node;
    // A statistics counter: let it wrap rather than overflow.
    table->chain_steps = static_cast<int>(static_cast<unsigned>(table->chain_steps) + 1u);
    node = entry.next;
  }
  return -1;
}

int HashTable_TryInsert(HashTable* table, const char* name, int value, char*** names,
                        char** name_buffer, int* slot) {
  if (!table || !name || !names || !name_buffer || !slot) return PMERR_INTERNAL_ERROR;
  if (!table->bucket_heads || table->bucket_count == 0 || !table->names ||
      !table->name_buffer)
    return PMERR_INTERNAL_ERROR;
  int found_value = 0;
  if (HashTable_Lookup(table, name, &found_value) >= 0) return -1;

  // The lookup left the current bucket and the chain's tail (last node)
  // behind; the new node is linked there. Every growth happens before the
  // name is stored, so a failure leaves the table's names as they were.
  const std::size_t length = std::strlen(name);
  int rc = 0;
  if (table->node_count >= table->node_capacity && (rc = grow_nodes(table)) != 0) return rc;
  if (table->name_count >= table->name_capacity && (rc = grow_names(table, names)) != 0)
    return rc;
  if (static_cast<std::uint64_t>(table->buffer_used) + length >= table->buffer_capacity &&
      (rc = grow_buffer(table, length, name_buffer)) != 0)
    return rc;

  char* text = table->name_buffer + table->buffer_used;
  std::memcpy(text, name, length + 1);
  table->names[table->name_count] = text;
  table->buffer_used += static_cast<std::uint32_t>(length + 1);

  const int node = table->node_count++;
  if (table->last_node == -1)
    table->bucket_heads[table->current_bucket] = node;
  else
    table->nodes[table->last_node].next = node;
  table->nodes[node] = HashTableNode{table->name_count, value, -1};
  *slot = table->name_count++;
  return 0;
}

int HashTable_Insert(HashTable* table, const char* name, int value, char*** names,
                     char** name_buffer) {
  int slot = -1;
  const int rc = HashTable_TryInsert(table, name, value, names, name_buffer, &slot);
  return rc == 0 ? slot : rc;
}

int HashTable_Delete(HashTable* table) {
  if (!table) return PMERR_INTERNAL_ERROR;
  pm_free(&table->bucket_heads);
  pm_free(&table->nodes);
  table->node_capacity = 0;
  table->node_count = 0;
  return 0;
}

}  // namespace pm
