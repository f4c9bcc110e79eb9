// Block-structure files in the layout of a TIME file: every block is a
// named period and every row and column belongs to one period, given either
// implicitly (the first column and row of each period, in model order) or
// explicitly (a ROWS and a COLUMNS section naming the period of each). The
// period names become the model's stage names. A failed read leaves the
// earlier structure and stage names as they were.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/info/stats.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve/optimize.h"

namespace pm {
namespace {

constexpr size_t kReadPathSize = 255;
constexpr size_t kWritePathSize = 200;

// One tokenised line: at most three tokens.
struct TimeLine {
  int number = 0;
  std::string text;
  std::vector<std::string> tokens;
};

bool read_lines(const char* path, std::vector<TimeLine>* lines) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  std::string line;
  int number = 0;
  int ch;
  auto flush = [&] {
    ++number;
    TimeLine t;
    t.number = number;
    t.text = line;
    size_t i = 0;
    while (i < line.size() && t.tokens.size() < 3) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      if (j > i) t.tokens.push_back(line.substr(i, j - i));
      i = j;
    }
    if (!t.tokens.empty() && t.tokens[0][0] != '*') lines->push_back(std::move(t));
    line.clear();
  };
  while ((ch = std::fgetc(f)) != EOF) {
    if (ch == '\n') flush();
    else line.push_back(static_cast<char>(ch));
  }
  if (!line.empty()) flush();
  std::fclose(f);
  return true;
}

bool is_header(const std::string& t) {
  return t == "TIME" || t == "PERIODS" || t == "ROWS" || t == "COLS" || t == "COLUMNS" ||
         t == "ENDATA" || t == "SPARS" || t == "SVARS";
}

struct TimeRead {
  std::vector<std::string> periods;
  std::unordered_map<std::string, int> period_index;
  std::vector<int> row_period, col_period;
  int stop_line = 0;
  std::string stop_text;
};

int parse_time(ModelRecord* model, const std::vector<TimeLine>& lines, TimeRead* r) {
  const int m = model->n_cons, n = model->n_vars;
  // First pass: the counts and the form.
  bool explicit_form = false, periods_seen = false;
  int periods = 0, row_lines = 0, col_lines = 0;
  enum Section { kBefore, kPeriods, kRows, kCols, kEnd } section = kBefore;
  for (const TimeLine& l : lines) {
    const std::string& t = l.tokens[0];
    if (t == "PERIODS") {
      periods_seen = true;
      explicit_form = l.tokens.size() > 1 && l.tokens[1].rfind("EXPLICIT", 0) == 0;
      section = kPeriods;
    } else if (t == "ROWS" || t == "COLS" || t == "COLUMNS") {
      if (!periods_seen || !explicit_form) {
        r->stop_line = l.number;
        r->stop_text = l.text;
        return PMERR_TIME_SPEC;
      }
      section = t == "ROWS" ? kRows : kCols;
    } else if (t == "ENDATA") {
      section = kEnd;
    } else if (!is_header(t)) {
      if (section == kPeriods) ++periods;
      if (section == kRows) ++row_lines;
      if (section == kCols) ++col_lines;
    }
  }
  if ((row_lines && row_lines != m) || (col_lines && col_lines != n)) return PMERR_TIME_SPEC;
  if (periods == 0) return PMERR_BAD_TIME_STAGE_COUNT;

  // Second pass.
  r->row_period.assign(static_cast<size_t>(m), 0);
  r->col_period.assign(static_cast<size_t>(n), 0);
  std::vector<int> first_row, first_col;
  section = kBefore;
  auto fail = [&](const TimeLine& l, int code) {
    r->stop_line = l.number;
    r->stop_text = l.text;
    return code;
  };
  auto add_period = [&](const std::string& name) {
    if (r->period_index.count(name)) return false;
    r->period_index[name] = static_cast<int>(r->periods.size());
    r->periods.push_back(name);
    return true;
  };
  for (const TimeLine& l : lines) {
    const std::string& t = l.tokens[0];
    if (section == kBefore) {
      if (t == "PERIODS") section = kPeriods;
      continue;
    }
    if (section == kPeriods && !is_header(t)) {
      if (explicit_form) {
        if (!add_period(t)) return fail(l, PMERR_TIME_SPEC);
        continue;
      }
      if (l.tokens.size() < 3) return fail(l, PMERR_TIME_SPEC);
      int col = -1, row = -1;
      if (PMgetVariableIndex(model, l.tokens[0].c_str(), &col) != 0 || col < 0)
        return fail(l, PMERR_TIME_SPEC);
      if (model->objective_name && l.tokens[1] == model->objective_name) {
        row = 0;
      } else if (PMgetConstraintIndex(model, l.tokens[1].c_str(), &row) != 0 || row < 0) {
        return fail(l, PMERR_TIME_SPEC);
      }
      if (!add_period(l.tokens[2])) return fail(l, PMERR_TIME_SPEC);
      first_col.push_back(col);
      first_row.push_back(row);
      continue;
    }
    if (t == "ENDATA") {
      if (section == kRows) return fail(l, PMERR_TIME_SPEC);
      section = kEnd;
      break;
    }
    if (!explicit_form) return fail(l, PMERR_TIME_SPEC);  // SPARS, SVARS, ROWS, COLUMNS
    if (t == "ROWS") {
      section = kRows;
      continue;
    }
    if (t == "COLS" || t == "COLUMNS") {
      section = kCols;
      continue;
    }
    if (is_header(t) || section == kPeriods) return fail(l, PMERR_TIME_SPEC);
    if (l.tokens.size() < 2) return fail(l, PMERR_TIME_SPEC);
    const auto p = r->period_index.find(l.tokens[1]);
    int index = -1;
    if (section == kRows) {
      if (PMgetConstraintIndex(model, t.c_str(), &index) != 0 || index < 0)
        return fail(l, PMERR_TIME_SPEC);
      if (p == r->period_index.end()) return fail(l, PMERR_INTERNAL_ERROR);
      r->row_period[index] = p->second;
    } else {
      if (PMgetVariableIndex(model, t.c_str(), &index) != 0 || index < 0 ||
          p == r->period_index.end())
        return fail(l, PMERR_TIME_SPEC);
      r->col_period[index] = p->second;
    }
  }
  if (section != kEnd && !lines.empty()) return fail(lines.back(), PMERR_TIME_SPEC);
  if (!explicit_form) {
    // Period k runs from its first row (column) to the next period's first.
    const int count = static_cast<int>(first_row.size());
    for (int k = 0; k < count; ++k) {
      const int row_end = k + 1 < count ? first_row[k + 1] : m;
      const int col_end = k + 1 < count ? first_col[k + 1] : n;
      for (int i = first_row[k]; i < row_end && i < m; ++i) r->row_period[i] = k;
      for (int j = first_col[k]; j < col_end && j < n; ++j) r->col_period[j] = k;
    }
  }
  return 0;
}

// Replaces the model's stage names.
int store_stage_names(ModelRecord* model, const std::vector<std::string>& names) {
  size_t total = 0;
  for (const std::string& s : names) total += s.size() + 1;
  int* offsets = nullptr;
  char* text = nullptr;
  if (IntMalloc(&offsets, static_cast<alloc_count>(names.size()) + 1, PM_HERE) ||
      CharMalloc(&text, static_cast<alloc_count>(total) + 1, PM_HERE)) {
    pm_free(&offsets);
    return PMERR_OUT_OF_MEMORY;
  }
  size_t at = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    offsets[k] = static_cast<int>(at);
    std::memcpy(text + at, names[k].c_str(), names[k].size() + 1);
    at += names[k].size() + 1;
  }
  pm_free(&model->stage_name_offsets);
  pm_free(&model->stage_name_text);
  model->stage_name_offsets = offsets;
  model->stage_name_text = text;
  model->stage_count = static_cast<int>(names.size());
  return 0;
}

int read_blocks(ModelRecord* model, const char* path) {
  if (std::strlen(path) >= kReadPathSize) return PMERR_TIME_FILE_OPEN;
  std::vector<TimeLine> lines;
  if (!read_lines(path, &lines)) return PMERR_TIME_FILE_OPEN;
  TimeRead r;
  int rc = parse_time(model, lines, &r);
  if (rc) {
    if (r.stop_line) {
      model->read_error_line = r.stop_line;
      pm_free(&model->read_error_text);
      if (CharMalloc(&model->read_error_text, static_cast<alloc_count>(r.stop_text.size()) + 1,
                     PM_HERE) == 0)
        std::memcpy(model->read_error_text, r.stop_text.c_str(), r.stop_text.size() + 1);
    }
    return rc;
  }
  const int count = static_cast<int>(r.periods.size());
  PMlogmod(model, 1, "\nModel contains %d explicit blocks.", count);
  int type = 0;
  PMgetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, &type);
  // The structure first: a refused structure leaves the stage names alone.
  BlockInfoRecord* kept = model->block_info;
  model->block_info = nullptr;
  rc = PMloadBlockStructure(model, count, r.row_period.data(), r.col_period.data(), type);
  if (rc) {
    model->block_info = kept;
    return rc;
  }
  PMdeleteBlockInfo(&kept);
  if ((rc = store_stage_names(model, r.periods))) return rc;
  PMI_LoadTimeStats(model);
  return 0;
}

std::string name_or(int rc, const char* name, const char* format, int index) {
  if (rc == 0) return name;
  char buf[32];
  std::snprintf(buf, sizeof buf, format, index);
  return buf;
}

int write_blocks(ModelRecord* model, const char* path) {
  const BlockInfoRecord* b = model->block_info;
  if (!b) return PMERR_INFO_NOT_AVAILABLE;
  if (b->block_count <= 0 || !b->row_blocks || !b->col_blocks) return PMERR_STAGES_NOT_SET;
  PMlogmod(model, 1, "\nWriting block/time structure to %s\n", path);
  if (std::strlen(path) >= kWritePathSize) return PMERR_CANNOT_OPEN_FILE;
  const int B = b->block_count, m = model->n_cons, n = model->n_vars;
  char name[1024];
  std::vector<std::string> periods, rows(m), cols(n);
  for (int k = 0; k < B; ++k) {
    const int rc = PMgetStageName(model, k, name);
    if (rc && rc != PMERR_INFO_NOT_AVAILABLE) return rc;
    periods.push_back(name_or(rc, name, "TIME%04d", k));
  }
  for (int i = 0; i < m; ++i) {
    const int rc = PMgetConstraintNamei(model, i, name);
    if (rc && rc != PMERR_INFO_NOT_AVAILABLE) return rc;
    rows[i] = name_or(rc, name, "R%07d", i);
  }
  for (int j = 0; j < n; ++j) {
    const int rc = PMgetVariableNamej(model, j, name);
    if (rc && rc != PMERR_INFO_NOT_AVAILABLE) return rc;
    cols[j] = name_or(rc, name, "C%07d", j);
  }
  std::FILE* f = std::fopen(path, "w");
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  std::fprintf(f, "*000000001111111111222222222233333333334444444444555555555566\n");
  std::fprintf(f, "*>>4>678901<34>678901<34>6789012345<789>123456<89>1234567890<\n");
  if (b->title[0]) std::fprintf(f, "TIME          %s\n", b->title);
  else std::fprintf(f, "TIME          NEWTITLE\n");
  if (b->order_a && b->order_b) {
    std::fprintf(f, "PERIODS       LP\n");
    for (int k = 0; k < B; ++k) {
      const int row = b->order_a[k], col = b->order_b[k];
      std::fprintf(f, "    %-8s  %-8s                 %-8s\n",
                   col >= 0 && col < n ? cols[col].c_str() : "",
                   row >= 0 && row < m ? rows[row].c_str() : "", periods[k].c_str());
    }
  } else {
    std::fprintf(f, "PERIODS       EXPLICIT\n");
    for (int k = 0; k < B; ++k) std::fprintf(f, "    %-8s\n", periods[k].c_str());
    std::fprintf(f, "ROWS\n");
    for (int i = 0; i < m; ++i)
      std::fprintf(f, "    %-8s  %-8s                 %-8s\n", rows[i].c_str(),
                   periods[b->row_blocks[i]].c_str(), "");
    std::fprintf(f, "COLUMNS\n");
    for (int j = 0; j < n; ++j)
      std::fprintf(f, "    %-8s  %-8s                 %-8s\n", cols[j].c_str(),
                   periods[b->col_blocks[j]].c_str(), "");
  }
  std::fprintf(f, "ENDATA\n");
  const bool ok = std::ferror(f) == 0;
  if (std::fclose(f) != 0 || !ok) return PMERR_CANNOT_OPEN_FILE;
  PMlogmod(model, 1, "\nDone. Model contains %d explicit blocks.", B);
  return 0;
}

}  // namespace

int PMI_ReadBlockStructure(ModelRecord* model, const char* path) {
  if (!model || !path) return PMERR_NULL_POINTER;
  PMlogmod(model, 1, "\nReading block/time structure from %s\n", path);
  model->read_error_line = 0;
  pm_free(&model->read_error_text);
  const int rc = read_blocks(model, path);
  if (rc) PMlogmod(model, 1, "\nFailed to read time/block structure.");
  return rc;
}

int PMI_WriteBlockStructure(ModelRecord* model, const char* path) {
  if (!model || !path) return PMERR_NULL_POINTER;
  const int rc = write_blocks(model, path);
  if (rc) PMlogmod(model, 1, "\nFailed to write time/block structure.");
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMreadBlockStructure(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::PMI_ReadBlockStructure(pModel, pszFilename); });
}

extern "C" PM_API int PMwriteBlockStructure(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::PMI_WriteBlockStructure(pModel, pszFilename); });
}

extern "C" PM_API int PMgetStageName(pPMmodel pModel, int nStage, char* pachName) {
  if (!pModel || !pachName) return PMERR_NULL_POINTER;
  if (!pModel->stage_name_text || pModel->stage_count <= 0) return PMERR_INFO_NOT_AVAILABLE;
  if (nStage < 0 || nStage >= pModel->stage_count) return PMERR_INDEX_OUT_OF_RANGE;
  std::snprintf(pachName, 256, "%s", pModel->stage_name_text + pModel->stage_name_offsets[nStage]);
  return 0;
}
