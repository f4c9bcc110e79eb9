// Map from text keys to untyped pointers (see pmz_map.h).
#include "core/containers/pmz_map.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pemlo.h"

namespace pm {
namespace {

std::atomic<int> map_log_level{0};

char* copy_text(const char* text) {
  const std::size_t bytes = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(bytes));
  if (copy) std::memcpy(copy, text, bytes);
  return copy;
}

// Unlinks the key's entry and frees its node and key copy; the value is freed
// only when the map owns it. Returns whether the key was present.
bool remove_entry(pmz_map* map, const char* key, bool free_value) {
  dnode* node = dict_lookup(map, key);
  if (!node) return false;
  dict_delete(map, node);
  if (!free_value) node->data = nullptr;
  cpi_dnode_free(node, map->context);
  return true;
}

// Steps shared by pmz_map_set and pmz_map_set_x. The new entry is allocated
// before the old one is released, so a failed allocation changes nothing.
// Returns 0, or -2 when out of memory.
int set_entry(pmz_map* map, const char* key, void* value, bool owned_value) {
  if (!value) {
    if (!remove_entry(map, key, owned_value) && map_log_level.load() > 0) {
      std::printf("Warning: cannot delete node, key='%s' not found\n", key);
    }
    return 0;
  }
  dnode* node = cpi_dnode_alloc(map->context);
  char* key_copy = node ? copy_text(key) : nullptr;
  if (!key_copy) {
    std::free(static_cast<void*>(node));
    return -2;
  }
  dnode_init(node, value);
  remove_entry(map, key, owned_value);
  if (!dict_insert(map, node, key_copy)) {  // a full map with the key absent
    std::free(key_copy);
    std::free(static_cast<void*>(node));
    return -2;
  }
  return 0;
}

}  // namespace

int cpi_comp_str(const void* a, const void* b) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

dnode* cpi_dnode_alloc(void*) {
  return static_cast<dnode*>(std::malloc(sizeof(dnode)));
}

void cpi_dnode_free(dnode* node, void*) {
  if (!node) return;
  if (node->data) std::free(node->data);
  if (node->key) std::free(const_cast<void*>(node->key));
  std::free(static_cast<void*>(node));
}

pmz_map* pmz_map_new(dictcount_t maxcount) {
  pmz_map* map = dict_create(maxcount, cpi_comp_str);
  if (!map) return nullptr;
  dict_set_allocator(map, cpi_dnode_alloc, cpi_dnode_free, nullptr);
  if (map_log_level.load() > 0) {
    std::printf("\nInfo: new uuid map %p", static_cast<void*>(map));
  }
  return map;
}

int pmz_map_set(pmz_map* map, const char* key, void* value) {
  if (!map || !key) return -1;
  return set_entry(map, key, value, false) == 0 ? 0 : PMERR_INTERNAL_ERROR;
}

int pmz_map_set_x(pmz_map* map, const char* key, const char* value) {
  if (!map || !key) return -1;
  char* value_copy = nullptr;
  if (value) {
    value_copy = copy_text(value);
    if (!value_copy) return -1;
  }
  if (set_entry(map, key, value_copy, true) != 0) {
    std::free(value_copy);
    return -1;
  }
  return 0;
}

void* pmz_map_get(const pmz_map* map, const char* key) {
  if (!map || !key) return nullptr;
  return dnode_get(dict_lookup(map, key));
}

void pmz_map_free(pmz_map** map) {
  if (!map || !*map) return;
  dict_free_nodes(*map);
  dict_destroy(*map);
  *map = nullptr;
  if (map_log_level.load() > 0) std::printf("Info: free'd uuid map\n");
}

int pmz_map_ptr2str(const void* pointer, char* text, std::size_t size) {
  if (!text && size > 0) return -1;
  return std::snprintf(text, size, "%p", pointer);
}

void pmz_map_set_loglev(int level) { map_log_level.store(level); }

}  // namespace pm
