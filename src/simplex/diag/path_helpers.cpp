// Path splitting and macro expansion of file names; model counts.
#include "simplex/diag/path_helpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/record/model.h"
#include "simplex/record/glp.h"

namespace pm {

namespace {

// Position of the rightmost separator, npos when none.
std::size_t last_separator(const std::string& s) {
  std::size_t b = s.rfind('\\');
  std::size_t f = s.rfind('/');
  if (b == std::string::npos) return f;
  if (f == std::string::npos) return b;
  return b > f ? b : f;
}

}  // namespace

char* lowercase(char* text) {
  if (!text) return nullptr;
  char* p = text;
  for (; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  return p;
}

void break_path_name(const char* path, char* lastdir, char* file, char* dir) {
  if (!path || !file) return;
  const std::string s(path);
  const std::size_t sep = last_separator(s);
  if (sep == std::string::npos) {
    std::strcat(file, s.c_str());
    if (lastdir) std::strcpy(lastdir, ".");
    if (dir) std::strcpy(dir, ".");
    return;
  }
  std::strcpy(file, s.c_str() + sep + 1);
  const std::string directory = s.substr(0, sep);
  if (dir) std::strcpy(dir, directory.c_str());
  if (lastdir) {
    std::size_t p = directory.rfind('\\');
    if (p == std::string::npos) p = directory.rfind('/');
    if (p == std::string::npos) {
      std::strcpy(lastdir, ".");
    } else {
      std::strcpy(lastdir, directory.c_str() + p + 1);
    }
    lowercase(lastdir);
  }
}

bool break_full_path_name(const char* path, char* dir, char* file) {
  if (!path || !dir || !file) return false;
  const std::string s(path);
  const std::size_t sep = last_separator(s);
  if (sep == std::string::npos) {
    std::strcpy(file, s.c_str());
    std::strcpy(dir, ".");
  } else {
    std::strcpy(file, s.c_str() + sep + 1);
    std::strcpy(dir, s.substr(0, sep).c_str());
  }
  lowercase(dir);
  return true;
}

int PMparseMacroName(const char* path, char* out) {
  if (!path || !out) return 0;
  std::strcpy(out, path);
  const char* dollar = std::strchr(path, '$');
  if (!dollar) return 0;
  const char* sep = std::strpbrk(path, "\\/");
  if (!sep || sep < dollar) return 0;
  const std::string name(dollar + 1, static_cast<std::size_t>(sep - dollar - 1));
  const char* value = std::getenv(name.c_str());
  if (!value) return 0;
  const std::string expanded = std::string(value) + sep;
  std::strcpy(out, expanded.c_str());
  return static_cast<int>(expanded.size());
}

int count_empty_lpcols(const ModelRecord* model) {
  if (!model || model->callback_in_progress < 0 || model->n_vars <= 0) return 0;
  const int n = model->n_vars;
  int empty = 0;
  for (int j = 0; j < n; ++j) {
    const int length = model->column_lengths ? model->column_lengths[j]
                       : model->column_starts ? model->column_starts[j + 1] - model->column_starts[j]
                                              : 0;
    if (length != 0) continue;
    if (model->objective && std::fabs(model->objective[j]) >= 1e-16) continue;
    if (model->nlp_col_lengths && model->nlp_col_lengths[j] != 0) continue;
    ++empty;
  }
  return empty;
}

int pmi_numint(const GLP* glp) {
  // No branch-and-bound record is attached to models yet.
  (void)glp;
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMbreakPathName(const char* path, char* lastdir, char* file, char* dir) {
  pm::break_path_name(path, lastdir, file, dir);
  return 0;
}

extern "C" PM_API char* PMbreakFullPathName(const char* path, char* dir, char* file) {
  return pm::break_full_path_name(path, dir, file) ? file : nullptr;
}
