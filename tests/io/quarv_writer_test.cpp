// Quarv writer: byte-exact files of small hand-made models (texts written by
// hand from the file layout, numbers as C's "%f" prints them), the refusals
// and what they leave on disk, the routing of instruction-list models, and
// the name cleaning.
#include "io/quarv_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "io_fixture.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace {

using iotest::IoTest;
using iotest::read_file;

constexpr double kInf = PM_INFINITY;

// A model given column by column.
struct Lp {
  int sense = 1;
  double constant = 0.0;
  std::vector<double> c, lower, upper;
  std::vector<std::vector<std::pair<int, double>>> columns;  // (row, value)
  std::string senses;
  std::vector<double> b;
  std::string types;                                  // empty: no types
  std::vector<std::string> row_names, col_names;      // empty: no names
  std::vector<int> q_rows, q_first, q_second;         // quadratic terms
  std::vector<double> q_coef;

  int load(pPMmodel model) const {
    std::vector<int> starts{0}, rows;
    std::vector<double> values;
    for (const auto& col : columns) {
      for (const auto& [row, value] : col) {
        rows.push_back(row);
        values.push_back(value);
      }
      starts.push_back(static_cast<int>(rows.size()));
    }
    rows.push_back(0);  // keeps data() non-null for an empty matrix
    values.push_back(0.0);
    if (int rc = PMloadLPData(model, static_cast<int>(b.size()), static_cast<int>(c.size()), sense,
                              constant, c.data(), b.data(), senses.data(), starts.back(),
                              starts.data(), nullptr, values.data(), rows.data(), lower.data(),
                              upper.data()))
      return rc;
    if (!types.empty())
      if (int rc = PMloadVarType(model, types.c_str())) return rc;
    if (!q_coef.empty())
      if (int rc = PMloadQCData(model, static_cast<int>(q_coef.size()), q_rows.data(),
                                q_first.data(), q_second.data(), q_coef.data()))
        return rc;
    if (!row_names.empty() || !col_names.empty()) {
      std::vector<std::string> r = row_names, k = col_names;
      std::vector<char*> rp, kp;
      for (auto& s : r) rp.push_back(s.data());
      for (auto& s : k) kp.push_back(s.data());
      return PMloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr,
                            rp.empty() ? nullptr : rp.data(), kp.empty() ? nullptr : kp.data(),
                            nullptr);
    }
    return 0;
  }
};

// min 2x + 3y  s.t.  c1: x + y >= 1,  0 <= x <= 4,  y >= 0.
Lp small_lp() {
  Lp lp;
  lp.c = {2, 3};
  lp.lower = {0, 0};
  lp.upper = {4, kInf};
  lp.columns = {{{0, 1.0}}, {{0, 1.0}}};
  lp.senses = "G";
  lp.b = {1};
  lp.row_names = {"c1"};
  lp.col_names = {"x", "y"};
  return lp;
}

struct FileCase {
  const char* name;
  std::function<Lp()> model;
  const char* text;
};

class QuarvFile : public IoTest {};

TEST_F(QuarvFile, WritesTheExpectedText) {
  const FileCase cases[] = {
      {"linear with names", small_lp,
       "model:\n"
       "[OBJ] min=\n"
       "   +2.000000 * x\n"
       "   +3.000000 * y\n"
       ";\n"
       "[c1]\n"
       "   +1.000000 * x\n"
       "   +1.000000 * y\n"
       "   > 1.000000;\n"
       "@BND  (0.000000,       x,4.000000);\n"
       "\n"
       "end\n"},
      // Maximized, no names; a constant; zero costs left out; 'L', 'E' and
      // an empty 'G' row; huge bounds written as 1e20; free, fixed and
      // integer columns.
      {"no names, every bound and type",
       [] {
         Lp lp;
         lp.sense = -1;
         lp.constant = 7;
         lp.c = {1.5, 0, -2, 0, 0};
         lp.lower = {-1e25, -kInf, 0, 0, 3};
         lp.upper = {1e25, kInf, 1, 1, 3};
         lp.columns = {{{0, 1.0}}, {{1, -1.0}}, {{0, 2.0}}, {}, {{1, 1.0}}};
         lp.senses = "LEG";
         lp.b = {10, -2.5, 0};
         lp.types = "ICIBC";
         return lp;
       },
       "model:\n"
       "[OBJ] max=\n"
       "   +1.500000 * C0000000\n"
       "   -2.000000 * C0000002\n"
       "+7.000000\n"
       ";\n"
       "[R0000000]\n"
       "   +1.000000 * C0000000\n"
       "   +2.000000 * C0000002\n"
       "   < 10.000000;\n"
       "[R0000001]\n"
       "   -1.000000 * C0000001\n"
       "   +1.000000 * C0000004\n"
       "   = -2.500000;\n"
       "[R0000002]\n"
       "   0   > 0.000000;\n"
       "@BND  (-100000000000000000000.000000,C0000000,100000000000000000000.000000);\n"
       "@FREE (C0000001);\n"
       "@BND  (0.000000,C0000002,1.000000);\n"
       "@BND  (0.000000,C0000003,1.000000);\n"
       "@BND  (3.000000,C0000004,3.000000);\n"
       "@GIN (C0000000);\n"
       "@BIN (C0000002);\n"
       "@BIN (C0000003);\n"
       "\n"
       "end\n"},
      // Quadratic objective q(x,x) = 2, q(x,y) = 1 and a row with q(y,y) = 4:
      // off-diagonal values doubled; names cleaned ('.', '-' become '_').
      {"quadratic objective and row",
       [] {
         Lp lp;
         lp.c = {1, 0};
         lp.lower = {0, -5};
         lp.upper = {kInf, 5};
         lp.columns = {{{0, 1.0}}, {{0, 1.0}}};
         lp.senses = "L";
         lp.b = {10};
         lp.row_names = {"cap.1"};
         lp.col_names = {"x", "y-1"};
         lp.q_rows = {-1, -1, 0};
         lp.q_first = {0, 0, 1};
         lp.q_second = {0, 1, 1};
         lp.q_coef = {2, 1, 4};
         return lp;
       },
       "model:\n"
       "[OBJ] min=\n"
       "   +1.000000 * x\n"
       "   +0.500000*(\n"
       "   +2.000000*x*x\n"
       "   +2.000000*x*y_1\n"
       "  ) ;\n"
       "[cap_1]\n"
       "   +1.000000 * x\n"
       "   +1.000000 * y_1\n"
       "   +0.500000*(\n"
       "   +4.000000*y_1*y_1\n"
       "  )    < 10.000000;\n"
       "@BND  (-5.000000,     y_1,5.000000);\n"
       "\n"
       "end\n"},
      // A row that has only quadratic terms, with six of them: an empty
      // line after the fifth; the zero-cost objective stays empty.
      {"quadratic-only row of six entries",
       [] {
         Lp lp;
         lp.c = {0, 0, 0};
         lp.lower = {0, 0, 0};
         lp.upper = {kInf, kInf, kInf};
         lp.columns = {{}, {}, {}};
         lp.senses = "G";
         lp.b = {-1};
         lp.col_names = {"a]", "b", "c"};
         lp.q_rows = {0, 0, 0, 0, 0, 0};
         lp.q_first = {0, 0, 0, 1, 1, 2};
         lp.q_second = {0, 1, 2, 1, 2, 2};
         lp.q_coef = {1, -0.25, 3, 2, 0.5, 6};
         return lp;
       },
       "model:\n"
       "[OBJ] min=\n"
       ";\n"
       "[R0000000]\n"
       "   +0.500000*(\n"
       "   +1.000000*a_*a_\n"
       "   -0.500000*a_*b\n"
       "   +6.000000*a_*c\n"
       "   +2.000000*b*b\n"
       "   +1.000000*b*c\n"
       "\n"
       "   +6.000000*c*c\n"
       "  )    > -1.000000;\n"
       "\n"
       "end\n"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    pPMmodel model = fresh_model();
    ASSERT_EQ(c.model().load(model), 0);
    const std::string p = path("model.qrv");
    ASSERT_EQ(PMwriteQUARVFile(model, p.c_str()), 0);
    EXPECT_EQ(read_file(p), c.text);
  }
}

// A stored name longer than 255 characters is cut to 255.
TEST_F(QuarvFile, NamesAreCutTo255Characters) {
  Lp lp = small_lp();
  lp.col_names = {std::string(300, 'x'), "y"};
  ASSERT_EQ(lp.load(model_), 0);
  const std::string p = path("long.qrv");
  ASSERT_EQ(PMwriteQUARVFile(model_, p.c_str()), 0);
  const std::string text = read_file(p);
  const std::string cut(255, 'x');
  EXPECT_NE(text.find("   +2.000000 * " + cut + "\n"), std::string::npos);
  EXPECT_NE(text.find("@BND  (0.000000," + cut + ",4.000000);\n"), std::string::npos);
  EXPECT_EQ(text.find(cut + "x"), std::string::npos);
}

// The success line goes to the model's log.
TEST_F(QuarvFile, LogsTheWrittenFile) {
  ASSERT_EQ(small_lp().load(model_), 0);
  std::string log;
  ASSERT_EQ(PMsetModelLogfunc(
                model_,
                [](pPMmodel, const char* line, void* data) {
                  *static_cast<std::string*>(data) += line;
                },
                &log),
            0);
  const std::string p = path("logged.qrv");
  ASSERT_EQ(PMwriteQUARVFile(model_, p.c_str()), 0);
  EXPECT_NE(log.find("\nQUARV file written successfully: " + p), std::string::npos) << log;
}

// Refusals: the code, and what is on disk afterwards (nullptr: no file).
TEST_F(QuarvFile, RefusalsAndWhatTheyLeave) {
  struct Case {
    const char* name;
    std::function<void(pPMmodel&)> prepare;  // loads or breaks the model
    std::string file;
    int code;
    const char* left;
  };
  // Paths of a given length that name the file f.qrv of the test's folder
  // (repeated slashes name the same folder).
  const std::string folder = dir_ + "/";
  auto path_of_length = [&](std::size_t length) {
    std::string p = dir_ + "/f.qrv";
    p.insert(dir_.size(), length - p.size(), '/');
    return p;
  };
  const Case cases[] = {
      {"unloaded model", [](pPMmodel&) {}, folder + "f.qrv", PMERR_INFO_NOT_AVAILABLE, nullptr},
      {"busy model",
       [](pPMmodel& m) {
         ASSERT_EQ(small_lp().load(m), 0);
         m->callback_in_progress = -1;
       },
       folder + "f.qrv", PMERR_INFO_NOT_AVAILABLE, nullptr},
      {"path of 255 bytes", [](pPMmodel& m) { ASSERT_EQ(small_lp().load(m), 0); },
       path_of_length(255), PMERR_CANNOT_OPEN_FILE, nullptr},
      {"missing folder", [](pPMmodel& m) { ASSERT_EQ(small_lp().load(m), 0); }, folder + "no/f.qrv",
       PMERR_CANNOT_OPEN_FILE, nullptr},
      {"objective sense 0",
       [](pPMmodel& m) {
         ASSERT_EQ(small_lp().load(m), 0);
         m->pars.objsense = 0;
       },
       folder + "f.qrv", PMERR_INVALID_OBJSENSE, "model:\n"},
      {"free row after a kept row",
       [](pPMmodel& m) {
         Lp lp = small_lp();
         lp.columns = {{{0, 1.0}, {1, 1.0}}, {{0, 1.0}}};
         lp.senses = "GN";
         lp.b = {1, 0};
         lp.row_names.clear();
         ASSERT_EQ(lp.load(m), 0);
       },
       folder + "f.qrv", PMERR_INVALID_CONSTRAINT_TYPE,
       "model:\n"
       "[OBJ] min=\n"
       "   +2.000000 * x\n"
       "   +3.000000 * y\n"
       ";\n"
       "[R0000000]\n"
       "   +1.000000 * x\n"
       "   +1.000000 * y\n"
       "   > 1.000000;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pPMmodel model = fresh_model();
    c.prepare(model);
    if (HasFatalFailure()) return;
    EXPECT_EQ(PMwriteQUARVFile(model, c.file.c_str()), c.code);
    const std::string written = folder + "f.qrv";
    if (c.left) {
      EXPECT_EQ(read_file(written), c.left);
    } else {
      EXPECT_FALSE(std::filesystem::exists(written));
    }
    std::filesystem::remove(written);
    model->callback_in_progress = 0;
  }
  // The longest accepted path writes the file it names.
  pPMmodel model = fresh_model();
  ASSERT_EQ(small_lp().load(model), 0);
  const std::string p = path_of_length(254);
  EXPECT_EQ(PMwriteQUARVFile(model, p.c_str()), 0);
  EXPECT_EQ(read_file(folder + "f.qrv").rfind("model:\n[OBJ] min=\n", 0), 0u);
  // NULL arguments.
  EXPECT_EQ(PMwriteQUARVFile(nullptr, p.c_str()), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteQUARVFile(model, nullptr), PMERR_NULL_POINTER);
}

// A model given as instruction lists goes to the expression-tree writer:
// the same code and the same file as calling that writer directly.
TEST_F(QuarvFile, InstructionListModelsGoToTheExpressionWriter) {
  // min x*y + 2  s.t.  x + y - 3 <= 0
  const int senses[1] = {1};
  const double numbers[2] = {2.0, 3.0};
  const int code[16] = {1063, 0, 1063, 1, 1003, 1062, 0, 1001,
                        1063, 0, 1063, 1, 1001, 1062, 1, 1002};
  const int obj_begin[1] = {0}, obj_length[1] = {8}, con_begin[1] = {8}, con_length[1] = {8};
  const double lower[2] = {0, 0}, upper[2] = {10, 10};
  ASSERT_EQ(PMloadInstruct(model_, 1, 1, 2, 2, senses, "L", nullptr, code, 16, nullptr, numbers,
                           nullptr, obj_begin, obj_length, con_begin, con_length, lower, upper),
            0);
  const std::string mine = path("routed.qrv"), direct = path("direct.qrv");
  const int expected = pm::xtr_write_qrvfile(model_, direct.c_str());
  EXPECT_EQ(PMwriteQUARVFile(model_, mine.c_str()), expected);
  EXPECT_EQ(std::filesystem::exists(mine), std::filesystem::exists(direct));
  EXPECT_EQ(read_file(mine), read_file(direct));
  // Whatever the expression writer makes of it, it is not the linear form.
  EXPECT_EQ(read_file(mine).find("[OBJ] min=\n   "), std::string::npos);
}

TEST(QuarvNames, CleansTheCharactersThatBreakATerm) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain_Name9", "plain_Name9"},
      {"a b\tc\nd\re", "a_b_c_d_e"},
      {"x+y-z<w>v=u!t", "x_y_z_w_v_u_t"},
      {"v.1]", "v_1_"},
      {"keep()[{}:;,", "keep()[{}:;,"},  // ')' and '[' stay, unlike other formats
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    pm::quarvfyname(s.data());
    EXPECT_EQ(s, c.out) << c.in;
  }
  pm::quarvfyname(nullptr);
}

}  // namespace
