// Fixtures of the model-file tests: an environment and model per test, a
// private temporary folder, file writers (plain and gzip) and the model's
// LP data read back through the public getters.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "pemlo.h"

namespace iotest {

inline std::string make_temp_dir() {
  char pattern[] = "/tmp/pemlo_io_XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

inline void write_file(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

inline void write_gzip(const std::string& path, const std::string& text) {
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
  gzclose(f);
}

inline std::string read_file(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// The LP data of a model as the public getters report it.
struct LpData {
  int n = 0, m = 0, nnz = 0;
  int sense = 0;
  double constant = 0;
  std::vector<double> c, b, lower, upper, values;
  std::vector<char> types, var_types;
  std::vector<int> starts, rows;
  std::vector<std::string> row_names, col_names;
  std::string title, objective_name;

  // The entries of column j as row -> value.
  std::map<int, double> column(int j) const {
    std::map<int, double> out;
    for (int p = starts[static_cast<std::size_t>(j)]; p < starts[static_cast<std::size_t>(j) + 1]; ++p)
      out[rows[static_cast<std::size_t>(p)]] = values[static_cast<std::size_t>(p)];
    return out;
  }
  int col(const std::string& name) const {
    for (std::size_t j = 0; j < col_names.size(); ++j)
      if (col_names[j] == name) return static_cast<int>(j);
    return -1;
  }
  int row(const std::string& name) const {
    for (std::size_t i = 0; i < row_names.size(); ++i)
      if (row_names[i] == name) return static_cast<int>(i);
    return -1;
  }
};

inline LpData get_lp(pPMmodel model) {
  LpData d;
  int cones = 0, qc = 0, conennz = 0, nlp = 0, nlpobj = 0, vlen = 0, clen = 0, conelen = 0;
  EXPECT_EQ(PMgetDimensions(model, &d.n, &d.m, &cones, &d.nnz, &qc, &conennz, &nlp, &nlpobj,
                            &vlen, &clen, &conelen),
            0);
  const std::size_t n = static_cast<std::size_t>(d.n), m = static_cast<std::size_t>(d.m);
  d.c.resize(n + 1);
  d.b.resize(m + 1);
  d.lower.resize(n + 1);
  d.upper.resize(n + 1);
  d.types.resize(m + 1);
  d.starts.resize(n + 1);
  d.values.resize(static_cast<std::size_t>(d.nnz) + 1);
  d.rows.resize(static_cast<std::size_t>(d.nnz) + 1);
  std::vector<int> lengths(n + 1);
  EXPECT_EQ(PMgetLPData(model, &d.sense, &d.constant, d.c.data(), d.b.data(), d.types.data(),
                        d.starts.data(), lengths.data(), d.values.data(), d.rows.data(),
                        d.lower.data(), d.upper.data()),
            0);
  d.var_types.assign(n + 1, 'C');
  PMgetVarType(model, d.var_types.data());
  std::vector<char> title(1024), obj(1024), rhs(1024), rng(1024), bnd(1024);
  std::vector<char> con_text(static_cast<std::size_t>(clen) + m + 16);
  std::vector<char> var_text(static_cast<std::size_t>(vlen) + n + 16);
  std::vector<char*> con_ptrs(m + 1), var_ptrs(n + 1);
  if (PMgetNameData(model, title.data(), obj.data(), rhs.data(), rng.data(), bnd.data(),
                    con_ptrs.data(), con_text.data(), var_ptrs.data(), var_text.data()) == 0) {
    d.title = title.data();
    d.objective_name = obj.data();
    for (std::size_t i = 0; i < m; ++i) d.row_names.emplace_back(con_ptrs[i] ? con_ptrs[i] : "");
    for (std::size_t j = 0; j < n; ++j) d.col_names.emplace_back(var_ptrs[j] ? var_ptrs[j] : "");
  }
  return d;
}

class IoTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    if (HasFatalFailure()) return;
    dir_ = make_temp_dir();
  }
  void TearDown() override {
    pm_test::EnvModelTest<>::TearDown();
    // the folder is this test's own (mkdtemp): remove it with its files
    if (dir_.rfind("/tmp/pemlo_io_", 0) == 0) std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) {
    return dir_ + "/" + name;
  }
  // Writes `text` to a fresh file (gzip when the name ends in ".gz") and
  // returns its path.
  std::string file(const std::string& name, const std::string& text) {
    const std::string p = path(name);
    if (p.size() > 3 && p.compare(p.size() - 3, 3, ".gz") == 0)
      write_gzip(p, text);
    else
      write_file(p, text);
    return p;
  }
  pPMmodel fresh_model() {
    if (model_) PMdeleteModel(&model_);
    int error = 0;
    model_ = PMcreateModel(env_, &error);
    return model_;
  }
  std::string dir_;
};

}  // namespace iotest
