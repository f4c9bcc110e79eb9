// Formatted information reports (PMgetFormattedInfo): format files, format
// checks and the report engine.
#include "core/report/inforeport.h"
#include "model/info/info.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/param/paramfile.h"
#include "core/param/param_table.h"
#include "model/record/model.h"

namespace pm {
namespace {

constexpr int kMaxField = 255;  // longest value or label text of one column
constexpr int kMaxWidth = 255;  // largest width or precision a format may ask for
constexpr int kInfoMethodId = 11200;  // PM_IINFO_METHOD

// Prints one rebuilt conversion in the C locale, whatever the host set.
template <typename T>
std::string print_conversion(const std::string& conversion_text, T value) {
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  locale_t previous = c_locale ? uselocale(c_locale) : static_cast<locale_t>(0);
  char buffer[kMaxField + 1];
  const int n = std::snprintf(buffer, sizeof buffer, conversion_text.c_str(), value);
  if (c_locale) uselocale(previous);
  return n < 0 ? std::string() : std::string(buffer);
}

std::string conversion_of(const InfoFormat& f, const std::string& flags, int precision, char conversion) {
  std::string conversion_text = "%" + flags;
  char number[16];
  if (f.width >= 0) {
    std::snprintf(number, sizeof number, "%d", f.width);
    conversion_text += number;
  }
  if (precision >= 0) {
    std::snprintf(number, sizeof number, ".%d", precision);
    conversion_text += number;
  }
  conversion_text += conversion;
  return conversion_text;
}

std::string assemble(const InfoFormat& f, const std::string& body) {
  std::string text = f.prefix + body + f.suffix;
  if (text.size() > static_cast<std::size_t>(kMaxField)) text.resize(kMaxField);
  return text;
}

bool in_quotes(const std::string& prefix) {
  std::size_t quotes = 0;
  for (char c : prefix) quotes += c == '\'';
  return quotes % 2 == 1;
}

void copy_out(char* target, const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), PM_MAX_FORMATTED_INFO_LENGTH - 1);
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

struct PreparedRow {
  const InfoFmtRow* row;
  InfoKind kind;
  int id;
  InfoFormat format;
  InfoFormat sql;
  bool has_sql;
};

}  // namespace

InfoKind info_kind_of(const char* key) {
  if (!key) return InfoKind::kNone;
  if (std::strstr(key, "DINFO")) return InfoKind::kDoubleInfo;
  if (std::strstr(key, "IINFO")) return InfoKind::kIntInfo;
  if (std::strstr(key, "SINFO")) return InfoKind::kTextInfo;
  if (std::strstr(key, "DPARAM")) return InfoKind::kDoubleParam;
  if (std::strstr(key, "IPARAM")) return InfoKind::kIntParam;
  return InfoKind::kNone;
}

int parse_info_format(const char* format, InfoKind kind, InfoFormat* out) {
  if (!format || !out || kind == InfoKind::kNone) return PMERR_ERROR_IN_INPUT;
  const char* conversions;
  const char* flags_allowed;
  switch (kind) {
    case InfoKind::kIntInfo:
    case InfoKind::kIntParam:
      conversions = "diu";
      flags_allowed = "-+ 0";
      break;
    case InfoKind::kDoubleInfo:
    case InfoKind::kDoubleParam:
      conversions = "efg";
      flags_allowed = "-+ 0#";
      break;
    default:
      conversions = "s";
      flags_allowed = "-";
      break;
  }
  InfoFormat f;
  bool found = false;
  std::string* literal = &f.prefix;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      *literal += *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      *literal += '%';
      ++p;
      continue;
    }
    if (found) return PMERR_ERROR_IN_INPUT;  // a second conversion
    while (*p && std::strchr("-+ 0#", *p)) {
      if (!std::strchr(flags_allowed, *p)) return PMERR_ERROR_IN_INPUT;
      if (f.flags.find(*p) == std::string::npos) f.flags += *p;
      ++p;
    }
    auto read_number = [&p](int* value) {
      int v = 0;
      bool any = false;
      while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        any = true;
        if (v > kMaxWidth) return false;
      }
      *value = any ? v : -1;
      return true;
    };
    if (!read_number(&f.width)) return PMERR_ERROR_IN_INPUT;
    if (*p == '.') {
      ++p;
      if (!read_number(&f.precision)) return PMERR_ERROR_IN_INPUT;
      if (f.precision < 0) f.precision = 0;  // "%.d" means precision 0
    }
    if (!*p || !std::strchr(conversions, *p)) return PMERR_ERROR_IN_INPUT;  // '*', 'n', 'l', ...
    f.conversion = *p++;
    found = true;
    literal = &f.suffix;
  }
  if (!found) return PMERR_ERROR_IN_INPUT;
  *out = f;
  return 0;
}

std::string format_int(const InfoFormat& f, int value) {
  const std::string conversion_text = conversion_of(f, f.flags, f.precision, f.conversion);
  if (f.conversion == 'u') return assemble(f, print_conversion(conversion_text, static_cast<unsigned>(value)));
  return assemble(f, print_conversion(conversion_text, value));
}

std::string format_double(const InfoFormat& f, double value) {
  return assemble(f, print_conversion(conversion_of(f, f.flags, f.precision, f.conversion), value));
}

std::string format_text(const InfoFormat& f, const char* text) {
  std::string value = text ? text : "";
  if (!in_quotes(f.prefix)) return assemble(f, print_conversion(conversion_of(f, f.flags, f.precision, 's'), value.c_str()));
  if (f.precision >= 0 && value.size() > static_cast<std::size_t>(f.precision)) value.resize(f.precision);
  std::string quoted;
  for (char c : value) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return assemble(f, print_conversion(conversion_of(f, f.flags, -1, 's'), quoted.c_str()));
}

std::string format_label(const InfoFormat& f, const char* label) {
  const std::string flags = f.flags.find('-') != std::string::npos ? "-" : "";
  return assemble(f, print_conversion(conversion_of(f, flags, f.precision, 's'), label ? label : ""));
}

const InfoSource& default_info_source() {
  static const InfoSource source{info_key_by_name, info_read_int, info_read_double,
                                 info_read_text};
  return source;
}

int info_report(ModelRecord* model, const InfoFmtRow* table, const InfoSource& source, std::string* values,
                std::string* header) {
  values->clear();
  header->clear();
  if (!model || !table) return PMERR_NULL_POINTER;
  std::vector<PreparedRow> rows;
  for (const InfoFmtRow* row = table; row->key[0]; ++row) {
    PreparedRow p{row, info_kind_of(row->key), row->id, {}, {}, false};
    if (p.kind == InfoKind::kNone) continue;
    if (parse_info_format(row->format, p.kind, &p.format) != 0) return PMERR_ERROR_IN_INPUT;
    if (p.kind == InfoKind::kTextInfo && row->sql_format[0] && std::strcmp(row->sql_format, " ? ") != 0) {
      if (parse_info_format(row->sql_format, p.kind, &p.sql) != 0) return PMERR_ERROR_IN_INPUT;
      p.has_sql = true;
    }
    int id = 0;
    if (source.lookup && source.lookup(row->key, &id) == 0) {
      p.id = id;
    } else if (p.kind == InfoKind::kIntParam || p.kind == InfoKind::kDoubleParam) {
      if (const PamItem* param = param_row_by_name(row->key, false)) p.id = param->xxx_id;
    }
    rows.push_back(p);
  }
  if (rows.empty()) return 0;
  int sql_mode = 0;
  if (PMgetModelIntParameter(model, PM_IPARAM_FMT_ISSQL, &sql_mode) != 0) sql_mode = 0;

  int rc = 0;
  for (const PreparedRow& p : rows) {
    std::string value;
    switch (p.kind) {
      case InfoKind::kIntInfo:
      case InfoKind::kIntParam: {
        int v = -1;
        if (p.kind == InfoKind::kIntParam) {
          rc = PMgetModelIntParameter(model, p.id, &v);
        } else {
          rc = source.get_int ? source.get_int(model, p.id, &v) : PMERR_INFO_NOT_AVAILABLE;
          int external = 0;
          if (rc == 0 && p.id == kInfoMethodId &&
              PMgetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, &external) == 0)
            v += 1000 * external;
        }
        value = format_int(p.format, v);
        break;
      }
      case InfoKind::kDoubleInfo:
      case InfoKind::kDoubleParam: {
        double v = -1.0;
        if (p.kind == InfoKind::kDoubleParam)
          rc = PMgetModelDouParameter(model, p.id, &v);
        else
          rc = source.get_double ? source.get_double(model, p.id, &v) : PMERR_INFO_NOT_AVAILABLE;
        value = format_double(p.format, v);
        break;
      }
      default: {
        char text[kMaxField + 1] = "";
        rc = source.get_text ? source.get_text(model, p.id, text) : PMERR_INFO_NOT_AVAILABLE;
        text[kMaxField] = '\0';
        if (rc == 0)
          value = format_text(sql_mode == 1 && p.has_sql ? p.sql : p.format, text);
        else
          value = format_text(p.format, " ");
        break;
      }
    }
    *values += value;
    *header += format_label(p.format, p.row->label);
  }
  return rc;
}

int PMI_get_info_byfmt(ModelRecord* model, const InfoFmtRow* table, char* values, char* header) {
  if (!model || !table) return PMERR_NULL_POINTER;
  std::string v, h;
  const int rc = api_guard([&] { return info_report(model, table, default_info_source(), &v, &h); });
  if (values) copy_out(values, v);
  if (header) copy_out(header, h);
  return rc;
}

int param_report(ModelRecord* model, std::string* names, std::string* values) {
  names->clear();
  values->clear();
  if (!model) return PMERR_NULL_POINTER;
  int rc = 0;
  for (int id : info_param_list()) {
    const PamItem* row = param_row_by_id(id);
    if (!row) {
      rc = PMERR_INVALID_PARAMETER_ID;
      continue;
    }
    char text[64];
    char* end = text;
    if (row->xxx_type == PM_INT_PARAMETER_TYPE) {
      int v = 0;
      rc = PMgetModelIntParameter(model, id, &v);
      if (rc != 0) continue;
      end = text + std::max(0, std::snprintf(text, sizeof text, "%d", v));
    } else {
      double v = 0;
      rc = PMgetModelDouParameter(model, id, &v);
      if (rc != 0) continue;
      end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr;
    }
    values->append(text, end);
    *values += ", ";
    *names += row->xxx_szid;
    *names += ", ";
  }
  for (std::string* s : {names, values}) {
    const std::size_t comma = s->find_last_of(',');
    if (comma != std::string::npos) s->erase(comma);
  }
  return rc;
}

int PMI_get_param_byfmt(ModelRecord* model, char* names, char* values) {
  if (!model) return PMERR_NULL_POINTER;
  std::string n, v;
  const int rc = api_guard([&] { return param_report(model, &n, &v); });
  if (names) copy_out(names, n);
  if (values) copy_out(values, v);
  return rc;
}

int read_info_format_file(const char* path, std::vector<InfoFmtRow>* rows) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  rows->assign(kInfoFmtRowLimit, InfoFmtRow{});
  std::memset(rows->data(), 0, rows->size() * sizeof(InfoFmtRow));
  char line[256];
  int used = 0, rc = 0;
  while (rc == 0 && used < kInfoFmtRowLimit - 1 && std::fgets(line, sizeof line, f)) {
    InfoFmtRow& row = (*rows)[static_cast<std::size_t>(used++)];
    char* save = nullptr;
    const char* tokens[4] = {};
    int count = 0;
    for (char* t = PM_strtok_r(line, " \t,;\r\n", &save); t; t = PM_strtok_r(nullptr, " \t,;\r\n", &save)) {
      if (count == 3) {
        rc = PMERR_INTERNAL_ERROR;  // more than three tokens
        break;
      }
      tokens[count++] = t;
    }
    if (rc != 0) break;
    const std::size_t limits[3] = {sizeof row.label - 1, sizeof row.format - 1, sizeof row.key - 1};
    char* fields[3] = {row.label, row.format, row.key};
    for (int k = 0; k < count; ++k) {
      if (std::strlen(tokens[k]) > limits[k]) {
        rc = PMERR_ERROR_IN_INPUT;
        break;
      }
      std::strcpy(fields[k], tokens[k]);
    }
  }
  std::fclose(f);
  return rc;
}

int get_formatted_info(ModelRecord* model, const char* format_file, char* header, char* values, int table,
                       const InfoSource& source) {
  if (!model || !header || !values) return PMERR_NULL_POINTER;
  header[0] = '\0';
  values[0] = '\0';
  std::string h, v;
  int rc;
  if (format_file) {
    std::vector<InfoFmtRow> rows;
    rc = read_info_format_file(format_file, &rows);
    if (rc != 0) return rc;
    rc = info_report(model, rows.data(), source, &v, &h);
  } else if (table == 10) {
    rc = param_report(model, &h, &v);
  } else {
    const InfoFmtRow* rows = info_builtin_table(table);
    if (!rows) return PMERR_PARAMETER_OUT_OF_RANGE;
    rc = info_report(model, rows, source, &v, &h);
  }
  copy_out(header, h);
  copy_out(values, v);
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMgetFormattedInfo(pPMmodel pModel, const char* szFormatFile, char* szHeader,
                                         char* szValues, int nTable) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::get_formatted_info(pModel, szFormatFile, szHeader, szValues, nTable, pm::default_info_source());
  });
}
