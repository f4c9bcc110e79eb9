// Parameter table store: copying, look-up and typed access of PamItem rows.
#include "core/param/param_table.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/alloc.h"

namespace pm {
namespace {

bool row_in_table_class(const PamItem* table, const PamItem* row) {
  const unsigned int mark = table[0].xxx_pos;
  if ((mark & PM_PARCLASS_ENV) && !(row->xxx_class & PM_PARCLASS_ENV)) return false;
  if ((mark & PMI_PARCLASS_MODEL) && !(row->xxx_class & PMI_PARCLASS_MODEL)) return false;
  return true;
}

int saturate_to_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);  // truncation toward zero
}

// Current value of a row: the live field when bound, else the stored value.
double row_value(const PamItem* row) {
  if (!row->xxx_local) return row->xxx_val;
  if (row->xxx_type == PM_DOUBLE_PARAMETER_TYPE ||
      row->xxx_local_kind == PAM_LOCAL_INT_VIEW) {
    const double field = *static_cast<const double*>(row->xxx_local);
    if (row->xxx_type == PM_INT_PARAMETER_TYPE)
      return static_cast<double>(param_int_view_read(row->xxx_id, field));
    return field;
  }
  return static_cast<double>(*static_cast<const int*>(row->xxx_local));
}

void store_value(PamItem* row, double value) {
  row->xxx_val = value;
  if (!row->xxx_local) return;
  if (row->xxx_type == PM_DOUBLE_PARAMETER_TYPE || row->xxx_local_kind == PAM_LOCAL_INT_VIEW)
    *static_cast<double*>(row->xxx_local) = value;
  else
    *static_cast<int*>(row->xxx_local) = static_cast<int>(value);
}

bool value_accepted(const PamItem* row, double value) {
  if (std::isnan(value)) return false;
  if (value == row->xxx_dfl) return true;
  return row->xxx_min <= value && value <= row->xxx_max;
}

// Looks a row up for the getters: 2010, 2009 (unknown id or class) or 0.
PamItem* find_for_read(PamItem* table, int count, int id, int* code) {
  if (!table) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  if (!row || !row_in_table_class(table, row)) {
    *code = PMERR_INFO_NOT_AVAILABLE;
    return nullptr;
  }
  *code = 0;
  return row;
}

// Looks a row up for the setters: 2010, 2074, 2011 (class or type) or 0.
PamItem* find_for_write(PamItem* table, int count, int id, int type, int* code) {
  if (!table) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  if (!row) {
    *code = PMERR_INVALID_PARAMETER_ID;
    return nullptr;
  }
  if (!row_in_table_class(table, row) || row->xxx_type != type) {
    *code = PMERR_CANNOT_SET_PARAMETER;
    return nullptr;
  }
  *code = 0;
  return row;
}

}  // namespace

// --- table handling --------------------------------------------------------

int gss_count_items(const PamItem* table) {
  if (!table) return 0;
  int n = 0;
  while (table[n].xxx_szid) ++n;
  return n;
}

namespace {
int resize_table(PamItem** destination, int rows) {
  const bool fresh = (*destination == nullptr);
  void* block = std::realloc(*destination, sizeof(PamItem) * static_cast<std::size_t>(rows + 1));
  if (!block) return PMERR_OUT_OF_MEMORY;
  *destination = static_cast<PamItem*>(block);
  if (fresh) std::memset(*destination, 0, sizeof(PamItem) * static_cast<std::size_t>(rows + 1));
  return 0;
}
}  // namespace

int gss_copy_items(const PamItem* source, PamItem** destination) {
  if (!destination) return PMERR_NULL_POINTER;
  const int n = gss_count_items(source);
  if (resize_table(destination, n) != 0) return PMERR_OUT_OF_MEMORY;
  PamItem* out = *destination;
  for (int i = 0; i < n; ++i) {
    out[i] = source[i];
    out[i].xxx_local = nullptr;  // a copy has no live field bound
    out[i].xxx_local_kind = PAM_LOCAL_NATIVE;
  }
  std::memset(&out[n], 0, sizeof(PamItem));
  return 0;
}

int gss_copy_items_mask(const PamItem* source, PamItem** destination, unsigned int mask,
                        int* count) {
  if (count) *count = 0;
  if (!destination) return PMERR_NULL_POINTER;
  const int n = gss_count_items(source);
  int matching = 0;
  for (int i = 0; i < n; ++i)
    if (source[i].xxx_class & mask) ++matching;
  if (matching == 0) return 0;
  if (resize_table(destination, matching) != 0) return PMERR_OUT_OF_MEMORY;
  PamItem* out = *destination;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (!(source[i].xxx_class & mask)) continue;
    out[k] = source[i];
    out[k].xxx_local = nullptr;
    out[k].xxx_local_kind = PAM_LOCAL_NATIVE;
    ++k;
  }
  std::memset(&out[k], 0, sizeof(PamItem));
  if (count) *count = k;
  return 0;
}

void gss_free_items(PamItem** table) {
  if (!table || !*table) return;
  const int n = gss_count_items(*table);
  for (int i = 0; i < n; ++i) {
    (*table)[i].xxx_szid = nullptr;
    (*table)[i].xxx_name = nullptr;
    (*table)[i].xxx_help = nullptr;
  }
  std::free(*table);
  *table = nullptr;
}

PamItem* gss_getitem_by_id(PamItem* table, int count, int id, int* code) {
  int dummy;
  if (!code) code = &dummy;
  if (!table) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  if (count > 0) {
    int low = 0, high = count - 1;
    while (low <= high) {
      const int mid = low + (high - low) / 2;
      if (table[mid].xxx_id == id) {
        *code = 0;
        return &table[mid];
      }
      if (table[mid].xxx_id > id)
        high = mid - 1;
      else
        low = mid + 1;
    }
  } else {
    for (PamItem* row = table; row->xxx_szid; ++row) {
      if (row->xxx_id == id) {
        *code = 0;
        return row;
      }
    }
  }
  *code = PMERR_INVALID_PARAMETER_ID;
  return nullptr;
}

int gss_fn_comp_szid(const PamItem* a, const PamItem* key) {
  return strcasecmp(a->xxx_szid, key->xxx_szid);
}

int gss_fn_comp_szid_index(const PamItem* table, int a, int b) {
  return strcasecmp(table[a].xxx_szid, table[b].xxx_szid);
}

PamItem* gss_getitem_by_szid(PamItem* table, int count, const int* name_index,
                             const char* name, int* code) {
  int dummy;
  if (!code) code = &dummy;
  if (!table || !name) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  if (name_index && count > 0) {
    int low = 0, high = count - 1;
    while (low <= high) {
      const int mid = low + (high - low) / 2;
      const int c = strcasecmp(table[name_index[mid]].xxx_szid, name);
      if (c > 0) {
        high = mid - 1;
      } else if (c == 0) {
        *code = 0;
        return &table[name_index[mid]];
      } else {
        low = mid + 1;
      }
    }
  } else {
    for (PamItem* row = table; row->xxx_szid; ++row) {
      if (strcasecmp(row->xxx_szid, name) == 0) {
        *code = 0;
        return row;
      }
    }
  }
  *code = PMERR_INVALID_PARAMETER_ID;
  return nullptr;
}

PamItem* gss_getitem_by_pos(PamItem* table, int count, int pos, int* code) {
  int dummy;
  if (!code) code = &dummy;
  if (!table) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  if (pos < 0 || pos >= count) {
    *code = PMERR_INVALID_PARAMETER_ID;
    return nullptr;
  }
  *code = 0;
  return &table[pos];
}

PamItem* gss_getitem_by_name(PamItem* table, const char* name, int* code) {
  int dummy;
  if (!code) code = &dummy;
  if (!table || !name) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  for (PamItem* row = table; row->xxx_szid; ++row) {
    if (row->xxx_name && strcasecmp(row->xxx_name, name) == 0) {
      *code = 0;
      return row;
    }
  }
  *code = PMERR_INVALID_PARAMETER_ID;
  return nullptr;
}

int gss_sort_items_by_szid(PamItem* table, int count) {
  if (!table) return PMERR_NULL_POINTER;
  std::stable_sort(table, table + count, [](const PamItem& a, const PamItem& b) {
    return strcasecmp(a.xxx_szid, b.xxx_szid) < 0;
  });
  for (int i = 0; i < count; ++i) table[i].xxx_pos = static_cast<unsigned int>(i);
  return 0;
}

int gss_build_name_index(const PamItem* table, int count, int** index) {
  if (!index) return PMERR_NULL_POINTER;
  *index = nullptr;
  if (count <= 0) return 0;
  if (IntMalloc(index, static_cast<alloc_count>(count), PM_HERE) != 0) return PMERR_OUT_OF_MEMORY;
  for (int i = 0; i < count; ++i) (*index)[i] = i;
  std::sort(*index, *index + count,
            [table](int a, int b) { return gss_fn_comp_szid_index(table, a, b) < 0; });
  return 0;
}

// --- typed access ----------------------------------------------------------

int PMI_GetIntPar(PamItem* table, int count, int id, int* value) {
  if (!value) return PMERR_NULL_POINTER;
  int code;
  PamItem* row = find_for_read(table, count, id, &code);
  if (!row) return code;
  if (row->xxx_type != PM_INT_PARAMETER_TYPE) return PMERR_CANNOT_SET_PARAMETER;
  *value = saturate_to_int(row_value(row));
  return 0;
}

int PMI_GetDouPar(PamItem* table, int count, int id, double* value) {
  if (!value) return PMERR_NULL_POINTER;
  int code;
  PamItem* row = find_for_read(table, count, id, &code);
  if (!row) return code;
  if (row->xxx_type != PM_DOUBLE_PARAMETER_TYPE) return PMERR_CANNOT_SET_PARAMETER;
  *value = row_value(row);
  return 0;
}

int PMI_GetIntParRange(PamItem* table, int count, int id, int* lower, int* upper) {
  int code;
  PamItem* row = find_for_read(table, count, id, &code);
  if (!row) return code;
  if (lower) *lower = saturate_to_int(row->xxx_min);
  if (upper) *upper = saturate_to_int(row->xxx_max);
  return 0;
}

int PMI_GetDouParRange(PamItem* table, int count, int id, double* lower, double* upper) {
  int code;
  PamItem* row = find_for_read(table, count, id, &code);
  if (!row) return code;
  if (lower) *lower = row->xxx_min;
  if (upper) *upper = row->xxx_max;
  return 0;
}

int PMI_SetIntPar(PamItem* table, int count, int id, int value) {
  int code;
  PamItem* row = find_for_write(table, count, id, PM_INT_PARAMETER_TYPE, &code);
  if (!row) return code;
  const double v = static_cast<double>(value);
  if (!value_accepted(row, v)) return PMERR_PARAMETER_OUT_OF_RANGE;
  store_value(row, v);
  return 0;
}

int PMI_SetDouPar(PamItem* table, int count, int id, double value) {
  int code;
  PamItem* row = find_for_write(table, count, id, PM_DOUBLE_PARAMETER_TYPE, &code);
  if (!row) return code;
  if (!value_accepted(row, value)) return PMERR_PARAMETER_OUT_OF_RANGE;
  store_value(row, value);
  return 0;
}

int PMI_SetLocalPtr(PamItem* table, int count, int id, void* field) {
  if (!table || !field) return PMERR_NULL_POINTER;
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  if (!row) return PMERR_INVALID_PARAMETER_ID;
  row->xxx_local = field;
  row->xxx_local_kind = PAM_LOCAL_NATIVE;
  row->xxx_val = row_value(row);
  return 0;
}

int PMI_SetLocalPtrIntView(PamItem* table, int count, int id, double* field) {
  if (!table || !field) return PMERR_NULL_POINTER;
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  if (!row) return PMERR_INVALID_PARAMETER_ID;
  row->xxx_local = field;
  row->xxx_local_kind =
      row->xxx_type == PM_INT_PARAMETER_TYPE ? PAM_LOCAL_INT_VIEW : PAM_LOCAL_NATIVE;
  row->xxx_val = row_value(row);
  return 0;
}

const char* PMI_GetNamePar(PamItem* table, int count, int id) {
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  return row ? row->xxx_name : nullptr;
}

const char* PMI_GetHelpPar(PamItem* table, int count, int id) {
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  return row ? row->xxx_help : nullptr;
}

const char* PMI_GetSzIdPar(PamItem* table, int count, int id) {
  PamItem* row = gss_getitem_by_id(table, count, id, nullptr);
  return row ? row->xxx_szid : nullptr;
}

int PMI_GetIdPar(PamItem* table, int count, const int* name_index, const char* name) {
  PamItem* row = gss_getitem_by_szid(table, count, name_index, name, nullptr);
  return row ? row->xxx_id : -99;
}

int PMI_GetIntParDlf(PamItem* table, int count, int id, int* value) {
  if (!value) return PMERR_NULL_POINTER;
  int code;
  PamItem* row = find_for_read(table, count, id, &code);
  if (!row) return code;
  *value = saturate_to_int(row->xxx_local ? row_value(row) : row->xxx_dfl);
  return 0;
}

int PMI_GetDouParDfl(PamItem* table, int count, int id, double* value) {
  if (!value) return PMERR_NULL_POINTER;
  int code;
  PamItem* row = find_for_read(table, count, id, &code);
  if (!row) return code;
  *value = row->xxx_local ? row_value(row) : row->xxx_dfl;
  return 0;
}

int PMI_WritePar(const PamItem* table, std::FILE* stream) {
  if (!table || !stream) return PMERR_NULL_POINTER;
  for (const PamItem* row = table; row->xxx_szid; ++row)
    std::fprintf(stream, "!%-42s = %g\n", row->xxx_szid, row->xxx_val);
  return 0;
}

int PMI_PrintParSteps(const PamItem* table, int count) {
  std::printf("\nTunable parameter set\n");
  for (int i = 0; table && i < count; ++i) {
    const PamItem& r = table[i];
    if (r.xxx_step < 0) continue;
    if (r.xxx_type == PM_INT_PARAMETER_TYPE)
      std::printf("\n%32s %15d [%15d, %15d] %15d", r.xxx_szid, saturate_to_int(r.xxx_dfl),
                  saturate_to_int(r.xxx_min), saturate_to_int(r.xxx_max),
                  saturate_to_int(r.xxx_step));
    else
      std::printf("\n%32s %15g [%15g, %15g] %15g", r.xxx_szid, r.xxx_dfl, r.xxx_min, r.xxx_max,
                  r.xxx_step);
    const unsigned int bits[] = {0x1u, 0x2u, 0x4u, 0x2000u, 0x400u, 0x800u};
    for (unsigned int b : bits) std::printf(" %d", (r.xxx_class & b) ? 1 : 0);
    std::printf(" (%d)", static_cast<int>(r.xxx_class));
  }
  std::fflush(stdout);
  return 0;
}

int PMI_ReadPar(PamItem* table, std::FILE* stream) {
  if (!table || !stream) return PMERR_NULL_POINTER;
  std::rewind(stream);
  char line[256];
  while (std::fgets(line, sizeof line, stream)) {
    // A line longer than the buffer continues in the next read; its rest is
    // treated as a line of its own, which is how a 255-character reader sees it.
    char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0' || *p == '\n' || *p == '\r' || *p == '!') continue;
    char name[256];
    int n = 0;
    while (*p && *p != '=' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' &&
           n < 255)
      name[n++] = *p++;
    name[n] = '\0';
    while (*p == ' ' || *p == '\t' || *p == '=') ++p;
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p) continue;  // no value
    PamItem* row = gss_getitem_by_szid(table, 0, nullptr, name, nullptr);
    if (!row) continue;
    if (row->xxx_type == PM_INT_PARAMETER_TYPE) {
      const int iv = saturate_to_int(value);
      const double v = iv;
      if (value_accepted(row, v)) {
        store_value(row, v);
      } else {
        std::printf("\n***Warning: '%s = %d' out of range (%d,%d)", row->xxx_szid, iv,
                    saturate_to_int(row->xxx_min), saturate_to_int(row->xxx_max));
        std::fflush(stdout);
      }
    } else {
      if (value_accepted(row, value)) {
        store_value(row, value);
      } else {
        std::printf("\n***Warning: '%s = %g' out of range (%g,%g)", row->xxx_szid, value,
                    row->xxx_min, row->xxx_max);
        std::fflush(stdout);
      }
    }
  }
  std::rewind(stream);
  return 0;
}

int PMI_ReadParFile(PamItem* table, const char* path) {
  if (!table || !path) return PMERR_NULL_POINTER;
  std::FILE* f = std::fopen(path, "r");
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  const int rc = PMI_ReadPar(table, f);
  std::fclose(f);
  return rc;
}

}  // namespace pm
