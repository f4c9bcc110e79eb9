// Test-only reader of (gzipped) MPS files into the LP data of the dual
// simplex fixture. Ranges become an extra bounded column per ranged row.
#pragma once

#include <zlib.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dual_fixture.h"

namespace dualtest {

inline bool read_mps(const std::string& path, Lp* lp) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  std::map<std::string, int> rows, cols;
  std::string objname;
  std::vector<std::vector<std::pair<int, double>>> colent;
  std::vector<double> range;
  std::vector<bool> has_range;
  lp->sense = 1;
  std::string section;
  char buf[4096];
  bool in_int = false;
  while (gzgets(f, buf, sizeof(buf))) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty() || line[0] == '*') continue;
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    if (t.empty()) continue;
    if (line[0] != ' ' && line[0] != '\t') {
      section = t[0];
      if (section == "ENDATA") break;
      continue;
    }
    // Fixed fields (names may hold blanks): 2-3, 5-12, 15-22, 25-36,
    // 40-47, 50-61; empty fields are dropped as in the free form.
    {
      auto field = [&](size_t from, size_t to) {
        if (line.size() < from) return std::string();
        std::string f = line.substr(from - 1, std::min(to, line.size()) - from + 1);
        const size_t b = f.find_first_not_of(' ');
        if (b == std::string::npos) return std::string();
        const size_t e = f.find_last_not_of(' ');
        return f.substr(b, e - b + 1);
      };
      const size_t spans[6][2] = {{2, 3}, {5, 12}, {15, 22}, {25, 36}, {40, 47}, {50, 61}};
      std::vector<std::string> fixed;
      for (const auto& sp : spans) fixed.push_back(field(sp[0], sp[1]));
      const bool columns_like = section == "COLUMNS" || section == "RHS" || section == "RANGES";
      if (section == "ROWS") {
        t = {fixed[0], fixed[1]};
      } else if (columns_like && line.find("MARKER") == std::string::npos) {
        t.clear();
        if (section == "COLUMNS") {
          t.push_back(fixed[1]);
        } else if (!fixed[1].empty()) {
          t.push_back(fixed[1]);
        }
        for (int k = 2; k < 6; ++k)
          if (!fixed[static_cast<size_t>(k)].empty()) t.push_back(fixed[static_cast<size_t>(k)]);
      } else if (section == "BOUNDS") {
        t.clear();
        for (int k = 0; k < 4; ++k)
          if (!fixed[static_cast<size_t>(k)].empty() || k == 1) t.push_back(fixed[static_cast<size_t>(k)]);
      }
    }
    if (section == "ROWS") {
      const char type = t[0][0];
      if (type == 'N' && objname.empty()) {
        objname = t[1];
        continue;
      }
      rows[t[1]] = lp->m();
      lp->rtype.push_back(type);
      lp->rhs.push_back(0.0);
      range.push_back(0.0);
      has_range.push_back(false);
    } else if (section == "COLUMNS") {
      if (t.size() >= 3 && t[1] == "'MARKER'") {
        in_int = t[2] == "'INTORG'";
        continue;
      }
      (void)in_int;
      auto it = cols.find(t[0]);
      int j;
      if (it == cols.end()) {
        j = static_cast<int>(lp->cost.size());
        cols[t[0]] = j;
        lp->cost.push_back(0.0);
        lp->lb.push_back(0.0);
        lp->ub.push_back(kInf);
        colent.emplace_back();
      } else {
        j = it->second;
      }
      for (size_t k = 1; k + 1 < t.size(); k += 2) {
        const double v = std::strtod(t[k + 1].c_str(), nullptr);
        if (t[k] == objname) {
          lp->cost[static_cast<size_t>(j)] += v;
        } else if (rows.count(t[k])) {
          colent[static_cast<size_t>(j)].push_back({rows[t[k]], v});
        }
      }
    } else if (section == "RHS" || section == "RANGES") {
      const size_t first = (t.size() % 2 == 1) ? 1 : 0;
      for (size_t k = first; k + 1 < t.size(); k += 2) {
        const double v = std::strtod(t[k + 1].c_str(), nullptr);
        if (section == "RHS") {
          if (t[k] == objname) {
            lp->objconst = -v;
          } else if (rows.count(t[k])) {
            lp->rhs[static_cast<size_t>(rows[t[k]])] = v;
          }
        } else if (rows.count(t[k])) {
          range[static_cast<size_t>(rows[t[k]])] = v;
          has_range[static_cast<size_t>(rows[t[k]])] = true;
        }
      }
    } else if (section == "BOUNDS") {
      const std::string type = t[0];
      const bool novalue = type == "FR" || type == "MI" || type == "PL" || type == "BV";
      std::string name;
      double v = 0.0;
      if (novalue) {
        name = t.size() >= 3 ? t[2] : t[1];
      } else {
        name = t.size() >= 4 ? t[2] : t[1];
        v = std::strtod((t.size() >= 4 ? t[3] : t[2]).c_str(), nullptr);
      }
      if (!cols.count(name)) continue;
      const size_t j = static_cast<size_t>(cols[name]);
      if (type == "UP" || type == "UI") {
        lp->ub[j] = v;
        if (v < 0 && lp->lb[j] == 0.0) lp->lb[j] = -kInf;
      } else if (type == "LO" || type == "LI") {
        lp->lb[j] = v;
      } else if (type == "FX") {
        lp->lb[j] = lp->ub[j] = v;
      } else if (type == "FR") {
        lp->lb[j] = -kInf;
        lp->ub[j] = kInf;
      } else if (type == "MI") {
        lp->lb[j] = -kInf;
      } else if (type == "PL") {
        lp->ub[j] = kInf;
      } else if (type == "BV") {
        lp->lb[j] = 0.0;
        lp->ub[j] = 1.0;
      }
    }
  }
  gzclose(f);
  const int m = lp->m();
  // Ranged rows: a x - w = 0 with w in [lo, hi].
  for (int i = 0; i < m; ++i) {
    if (!has_range[static_cast<size_t>(i)]) continue;
    const double b = lp->rhs[static_cast<size_t>(i)];
    const double r = range[static_cast<size_t>(i)];
    double lo, hi;
    const char type = lp->rtype[static_cast<size_t>(i)];
    if (type == 'L') {
      lo = b - std::fabs(r);
      hi = b;
    } else if (type == 'G') {
      lo = b;
      hi = b + std::fabs(r);
    } else if (type == 'E') {
      lo = r >= 0 ? b : b + r;
      hi = r >= 0 ? b + r : b;
    } else {
      continue;
    }
    lp->rtype[static_cast<size_t>(i)] = 'E';
    lp->rhs[static_cast<size_t>(i)] = 0.0;
    lp->cost.push_back(0.0);
    lp->lb.push_back(lo);
    lp->ub.push_back(hi);
    colent.push_back({{i, -1.0}});
  }
  // Sparse columns, repeated entries of a row summed.
  for (auto& c : colent) {
    std::map<int, double> merged;
    for (auto& e : c) merged[e.first] += e.second;
    c.assign(merged.begin(), merged.end());
  }
  lp->cols = std::move(colent);
  return true;
}

}  // namespace dualtest
