// The information key table and the tests built on it: the kind of a key,
// the kind of an id (PMgetDataType) and the key of a public id name.
#include <algorithm>
#include <cstring>

#include "core/api_guard.h"
#include "model/info/info.h"
#include "model/param/param_fixed.h"
#include "stoch/sp_pam.h"

namespace pm {
namespace {

constexpr InfoKey kInfoKeys[] = {
#define PM_INFO(key, kind, listed, name) {key, static_cast<InfoKeyKind>(#kind[0]), listed != 0, name},
#include "model/info/info_keys.inc"
#undef PM_INFO
};

constexpr int kInfoKeyCount = static_cast<int>(sizeof kInfoKeys / sizeof kInfoKeys[0]);

constexpr bool ascending() {
  for (int k = 1; k < kInfoKeyCount; ++k)
    if (kInfoKeys[k - 1].key >= kInfoKeys[k].key) return false;
  return true;
}
static_assert(ascending(), "information keys must be in ascending order");

bool listed_as(int key, InfoKeyKind kind) {
  const InfoKey* row = find_info_key(key);
  return row && row->listed && row->kind == kind;
}

}  // namespace

const InfoKey* info_key_table(int* count) {
  if (count) *count = kInfoKeyCount;
  return kInfoKeys;
}

const InfoKey* find_info_key(int key) {
  const InfoKey* end = kInfoKeys + kInfoKeyCount;
  const InfoKey* row = std::lower_bound(kInfoKeys, end, key,
                                        [](const InfoKey& r, int k) { return r.key < k; });
  return row != end && row->key == key ? row : nullptr;
}

int info_key_by_name(const char* name, int* key) {
  if (!name || !key) return PMERR_NULL_POINTER;
  for (const InfoKey& row : kInfoKeys) {
    if (row.name[0] && std::strcmp(row.name, name) == 0) {
      *key = row.key;
      return 0;
    }
  }
  return PMERR_INFO_NOT_AVAILABLE;
}

int int_info_ok(int key) { return listed_as(key, InfoKeyKind::kInt) ? 1 : 0; }
int dou_info_ok(int key) { return listed_as(key, InfoKeyKind::kDouble) ? 1 : 0; }
int string_info_ok(int key) { return listed_as(key, InfoKeyKind::kText) ? 1 : 0; }

}  // namespace pm

extern "C" PM_API int PMgetDataType(void* pHandle, int nId) {
  (void)pHandle;
  if (pm::int_info_ok(nId)) return PM_INT_PARAMETER_TYPE;
  if (pm::dou_info_ok(nId)) return PM_DOUBLE_PARAMETER_TYPE;
  if (pm::string_info_ok(nId)) return 0;
  if (pm::int_par_ok(nId)) return PM_INT_PARAMETER_TYPE;
  if (pm::dou_par_ok(nId)) return PM_DOUBLE_PARAMETER_TYPE;
  if (pm::int_sp_par_ok(nId)) return PM_INT_PARAMETER_TYPE;
  if (pm::dou_sp_par_ok(nId)) return PM_DOUBLE_PARAMETER_TYPE;
  if (pm::string_sp_par_ok(nId)) return 0;
  return -1;
}
