// Objective pool: adding objectives and their parameter checks, removing,
// freeing, counting solutions per level, loading a stored solution with a
// repaired basis, and the capacity limit of solution pools.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "model/record/model.h"
#include "model/pool/objpool.h"
#include "model/pool/pools.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;

// The two-by-two LP of the fixture with x, y >= 0 only.
int load_two_by_two(pPMmodel model, const char* types = nullptr) {
  return LoadTwoByTwo(model, PM_INFINITY, types);
}

class ObjPoolTest : public ModelTest {
 protected:
  ObjPoolRecord* pool() { return pm::pmi_get_objpool_t(model_); }
  ObjPoolEntry& entry(int k) { return pool()->entries[static_cast<std::size_t>(k)]; }
  double param(int index, int id) {
    double v = -99;
    EXPECT_EQ(PMgetObjPoolParam(model_, index, id, &v), 0) << id;
    return v;
  }
};

TEST_F(ObjPoolTest, FirstAdditionPoolsTheModelsOwnObjectiveFirst) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  const double c[2] = {3, 5};
  ASSERT_EQ(PMaddObjPool(model_, c, -1, 4, 0.25), 0);
  ASSERT_NE(model_->obj_pool, nullptr);
  EXPECT_EQ(model_->mip_obj_pool, nullptr);
  ASSERT_EQ(pool()->count, 2);
  // index 0: the model's own objective, rank -1, in the model's sense
  EXPECT_EQ(param(0, PM_DINFO_OBJRANK), -1);
  EXPECT_EQ(param(0, PM_DINFO_OBJSENSE), 1);
  EXPECT_EQ(entry(0).coefficients, (std::vector<double>{-1, -1}));
  // index 1: a maximisation on a minimisation model is stored negated, its
  // own sense kept
  EXPECT_EQ(param(1, PM_DINFO_OBJRANK), 4);
  EXPECT_EQ(param(1, PM_DINFO_OBJSENSE), -1);
  EXPECT_EQ(param(1, PM_DINFO_OBJRELTOL), 0.25);
  EXPECT_EQ(entry(1).coefficients, (std::vector<double>{-3, -5}));
  EXPECT_EQ(entry(1).time_limit, 0.0);
  EXPECT_EQ(entry(1).abs_tol, 0.0);
  int count = -1;
  EXPECT_EQ(PMgetObjPoolNumSol(model_, -1, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ObjPoolTest, ScaleIsTheGeometricMeanOfTheNonzeroMagnitudes) {
  // three columns so that (0, 2, 8) fits
  const double c[3] = {0, 0, 0}, b[1] = {1}, l[3] = {0, 0, 0}, u[3] = {1, 1, 1};
  const int starts[4] = {0, 1, 2, 3}, rows[3] = {0, 0, 0};
  const double values[3] = {1, 1, 1};
  const char senses[1] = {'L'};
  ASSERT_EQ(PMloadLPData(model_, 1, 3, 1, 0.0, c, b, senses, 3, starts, nullptr, values, rows, l, u), 0);
  const double a[3] = {0, 2, -8}, zero[3] = {0, 0, 0};
  ASSERT_EQ(PMaddObjPool(model_, a, 1, 1, 0.1), 0);
  ASSERT_EQ(PMaddObjPool(model_, zero, 1, 2, 0.1), 0);
  EXPECT_NEAR(entry(1).scale, 4.0, 1e-12);  // sqrt(2 * 8)
  EXPECT_EQ(entry(2).scale, 1.0);
  EXPECT_EQ(entry(0).scale, 1.0);  // the model's objective is all zero
}

TEST_F(ObjPoolTest, AdditionChecksItsArguments) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_RELOPTTOL, 0.125), 0);
  const double c[2] = {1, 2};
  struct Case {
    int sense, rank;
    double rel_tol;
    int code;
    double stored;  // relative tolerance of the new entry
  } cases[] = {
      {1, 0, 0.5, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, -3, 0.5, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {0, 1, 0.5, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {2, 1, 0.5, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, 1, 1.0, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, 1, -0.5, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, 1, 0.0, 0, kEps},
      {1, 1, -1.0, 0, 0.125},  // the model's MIP relative tolerance
      {-1, 7, 0.999, 0, 0.999},
  };
  int expected_count = 0;
  for (const Case& k : cases) {
    const int rc = PMaddObjPool(model_, c, k.sense, k.rank, k.rel_tol);
    EXPECT_EQ(rc, k.code) << k.sense << " " << k.rank << " " << k.rel_tol;
    if (rc == 0) {
      expected_count += expected_count == 0 ? 2 : 1;
      ASSERT_EQ(pool()->count, expected_count);
      EXPECT_EQ(entry(expected_count - 1).rel_tol, k.stored);
    } else {
      EXPECT_EQ(pool() ? pool()->count : 0, expected_count);
    }
  }
  EXPECT_EQ(PMaddObjPool(model_, nullptr, 1, 1, 0.5), PMERR_NULL_POINTER);
  EXPECT_EQ(PMaddObjPool(nullptr, c, 1, 1, 0.5), PMERR_NULL_POINTER);
}

TEST_F(ObjPoolTest, QuadraticModelsCannotCarryObjectives) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  const int qrow[1] = {-1}, qi[1] = {0}, qj[1] = {0};
  const double qv[1] = {2.0};
  ASSERT_EQ(PMloadQCData(model_, 1, qrow, qi, qj, qv), 0);
  const double c[2] = {1, 2};
  EXPECT_EQ(PMaddObjPool(model_, c, 1, 1, 0.5), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(model_->obj_pool, nullptr);
}

TEST_F(ObjPoolTest, IntegerModelsUseTheMipPool) {
  ASSERT_EQ(load_two_by_two(model_, "IC"), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_ABSOPTTOL, 0.5), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_RELOPTTOL, 0.01), 0);
  const double c[2] = {1, 2};
  ASSERT_EQ(PMaddObjPool(model_, c, 1, 3, 0.2), 0);
  EXPECT_EQ(model_->obj_pool, nullptr);
  ASSERT_NE(model_->mip_obj_pool, nullptr);
  EXPECT_EQ(model_->mip_obj_pool->type, pm::kPoolMIP);
  EXPECT_EQ(entry(0).abs_tol, 0.5);
  EXPECT_EQ(entry(0).rel_tol, 0.01);
  EXPECT_EQ(entry(1).abs_tol, 0.5);
  EXPECT_EQ(entry(1).rel_tol, 0.2);
  EXPECT_EQ(entry(1).time_limit, -1.0);
}

TEST_F(ObjPoolTest, ParametersAreCheckedOnSetAndGet) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  const double c[2] = {1, 2};
  ASSERT_EQ(PMaddObjPool(model_, c, 1, 2, 0.5), 0);
  struct Case {
    int index, id;
    double value;
    int code;
    double read_back;  // when the set succeeded and the id is readable
  } cases[] = {
      {1, PM_DINFO_OBJSENSE, 1.7, 0, 1},
      {1, PM_DINFO_OBJSENSE, -1.2, 0, -1},
      {1, PM_DINFO_OBJSENSE, 0.5, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, PM_DINFO_OBJRANK, 5.9, 0, 5},
      {1, PM_DINFO_OBJRANK, 1e20, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, PM_DINFO_OBJWEIGHT, 2.5, 0, 2.5},
      {1, PM_DINFO_OBJABSTOL, 0.0, 0, 0.0},
      {1, PM_DINFO_OBJABSTOL, -1e-9, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, PM_DINFO_OBJRELTOL, 0.0, 0, kEps},
      {1, PM_DINFO_OBJRELTOL, 1.0, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {1, PM_DINFO_POBJ, -7.5, 0, -7.5},
      {1, PM_DINFO_MIP_OBJ, 3.0, 0, 3.0},
      {1, PM_DINFO_OBJTIMLIM, 60.0, 0, 0},  // stored, but not readable
      {1, 11079, 1.0, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {2, PM_DINFO_OBJWEIGHT, 1.0, PMERR_INDEX_OUT_OF_RANGE, 0},
      {-1, PM_DINFO_OBJWEIGHT, 1.0, PMERR_INDEX_OUT_OF_RANGE, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(PMsetObjPoolParam(model_, k.index, k.id, k.value), k.code) << k.id << " " << k.value;
    if (k.code != 0) continue;
    double v = -99;
    const int rc = PMgetObjPoolParam(model_, k.index, k.id, &v);
    if (k.id == PM_DINFO_OBJTIMLIM) {
      EXPECT_EQ(rc, PMERR_PARAMETER_OUT_OF_RANGE);
      EXPECT_EQ(entry(1).time_limit, 60.0);
    } else {
      EXPECT_EQ(rc, 0) << k.id;
      EXPECT_EQ(v, k.read_back) << k.id;
    }
  }
  // Tolerances of objective 0 are also the model's MIP tolerances.
  ASSERT_EQ(PMsetObjPoolParam(model_, 0, PM_DINFO_OBJABSTOL, 0.75), 0);
  ASSERT_EQ(PMsetObjPoolParam(model_, 0, PM_DINFO_OBJRELTOL, 0.0625), 0);
  double abs_tol = 0, rel_tol = 0;
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_ABSOPTTOL, &abs_tol), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_RELOPTTOL, &rel_tol), 0);
  EXPECT_EQ(abs_tol, 0.75);
  EXPECT_EQ(rel_tol, 0.0625);
  EXPECT_EQ(PMgetObjPoolParam(model_, 0, PM_DINFO_OBJRANK, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ObjPoolTest, CommonChecksOfThePoolFunctions) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  double v = 0;
  int count = 0;
  // no pool at all
  EXPECT_EQ(PMsetObjPoolParam(model_, 0, PM_DINFO_OBJWEIGHT, 1.0), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetObjPoolParam(model_, 0, PM_DINFO_OBJWEIGHT, &v), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMremObjPool(model_, 0), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetObjPoolNumSol(model_, 0, &count), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMloadSolutionAt(model_, 0, 0), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMfreeObjPool(model_), 0);  // nothing to free
  // a pool whose objectives were all removed
  const double c[2] = {1, 2};
  ASSERT_EQ(PMaddObjPool(model_, c, 1, 2, 0.5), 0);
  EXPECT_EQ(PMremObjPool(model_, 2), PMERR_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(PMremObjPool(model_, 1), 0);
  ASSERT_EQ(PMremObjPool(model_, 0), 0);
  EXPECT_EQ(PMremObjPool(model_, 0), PMERR_SOLPOOL_EMPTY);
  EXPECT_EQ(PMgetObjPoolParam(model_, 0, PM_DINFO_OBJWEIGHT, &v), PMERR_SOLPOOL_EMPTY);
  EXPECT_EQ(PMgetObjPoolNumSol(model_, 0, &count), PMERR_SOLPOOL_EMPTY);
  EXPECT_EQ(PMloadSolutionAt(model_, 0, 0), PMERR_INDEX_OUT_OF_RANGE);
  // freeing empties the slot
  EXPECT_EQ(PMfreeObjPool(model_), 0);
  EXPECT_EQ(model_->obj_pool, nullptr);
  EXPECT_EQ(PMgetObjPoolNumSol(model_, -1, &count), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMfreeObjPool(nullptr), PMERR_NULL_POINTER);
}

TEST_F(ObjPoolTest, RemovingMovesTheLastEntryIntoTheGap) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  const double a[2] = {1, 2}, b[2] = {5, 7};
  ASSERT_EQ(PMaddObjPool(model_, a, 1, 2, 0.5), 0);
  ASSERT_EQ(PMaddObjPool(model_, b, -1, 9, 0.25), 0);
  ASSERT_EQ(PMsetObjPoolParam(model_, 2, PM_DINFO_OBJWEIGHT, 3.5), 0);
  ASSERT_EQ(PMsetObjPoolName(model_, 2, "profit"), 0);
  entry(2).level_positions = {4, 6, -1};
  entry(2).level_count = 2;
  entry(2).level_capacity = 3;
  ASSERT_EQ(PMremObjPool(model_, 1), 0);
  ASSERT_EQ(pool()->count, 2);
  const ObjPoolEntry& moved = entry(1);
  EXPECT_EQ(moved.rank, 9);
  EXPECT_EQ(moved.sense, -1);
  EXPECT_EQ(moved.rel_tol, 0.25);
  EXPECT_EQ(moved.weight, 3.5);
  EXPECT_STREQ(moved.name, "profit");
  EXPECT_EQ(moved.coefficients, (std::vector<double>{-5, -7}));
  EXPECT_EQ(moved.level_count, 2);
  EXPECT_EQ(moved.level_positions[1], 6);
  int count = 0;
  EXPECT_EQ(PMgetObjPoolNumSol(model_, 1, &count), 0);
  EXPECT_EQ(count, 2);
}

TEST_F(ObjPoolTest, NamesAreCheckedAndSetAtTheirIndex) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  EXPECT_EQ(PMsetObjPoolName(model_, 0, "x"), PMERR_INFO_NOT_AVAILABLE);
  const double a[2] = {1, 2};
  ASSERT_EQ(PMaddObjPool(model_, a, 1, 2, 0.5), 0);
  EXPECT_EQ(PMsetObjPoolName(model_, 1, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetObjPoolName(model_, 1, std::string(33, 'a').c_str()), 2061);
  EXPECT_EQ(PMsetObjPoolName(model_, 2, "cost"), PMERR_INDEX_OUT_OF_RANGE);
  const std::string longest(32, 'z');
  ASSERT_EQ(PMsetObjPoolName(model_, 1, longest.c_str()), 0);
  EXPECT_EQ(std::string(entry(1).name), longest);
  EXPECT_STREQ(entry(0).name, "");
}

TEST_F(ObjPoolTest, ClosedPoolRefusesFurtherObjectives) {
  ASSERT_EQ(load_two_by_two(model_), 0);
  const double a[2] = {1, 2};
  ASSERT_EQ(PMaddObjPool(model_, a, 1, 2, 0.5), 0);
  model_->obj_pool->flags |= 4u;
  EXPECT_EQ(PMaddObjPool(model_, a, 1, 3, 0.5), PMERR_SOLPOOL_FULL);
  EXPECT_EQ(pool()->count, 2);
}

// Solves the 2x2 LP and pools a second objective.
class ObjPoolSolvedTest : public ObjPoolTest {
 protected:
  void SetUp() override {
    ObjPoolTest::SetUp();
    ASSERT_EQ(load_two_by_two(model_), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model_, 1, &status), 0);
    ASSERT_EQ(status, 2);
    const double a[2] = {1, 0};
    ASSERT_EQ(PMaddObjPool(model_, a, 1, 2, 0.5), 0);
  }
  int basics() const {
    int count = 0;
    for (int j = 0; j < 2; ++j) count += model_->sol->col_basis_status[j] >= 0;
    for (int i = 0; i < 2; ++i) count += model_->sol->row_basis_status[i] >= 0;
    return count;
  }
};

TEST_F(ObjPoolSolvedTest, SolutionsAreCountedPerLevelWithoutRepeats) {
  int added = -1;
  ASSERT_EQ(pm::KKT_add_sol2pool(model_, 0, model_->sol, pool(), &added, nullptr), 0);
  EXPECT_EQ(added, 1);
  // the same point again: the LP pool appends it, the level lists it once
  // per pool position
  ASSERT_EQ(pm::KKT_add_sol2pool(model_, 1, model_->sol, pool(), &added, nullptr), 0);
  EXPECT_EQ(added, 1);
  int count = -1;
  ASSERT_EQ(PMgetObjPoolNumSol(model_, -1, &count), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(PMgetObjPoolNumSol(model_, 0, &count), 0);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(PMgetObjPoolNumSol(model_, 1, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(PMgetObjPoolNumSol(model_, 2, &count), PMERR_INDEX_OUT_OF_RANGE);
  // a refused status records nothing
  model_->sol->model_status = 3;
  EXPECT_EQ(pm::KKT_add_sol2pool(model_, 0, model_->sol, pool(), &added, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(added, 0);
}

TEST_F(ObjPoolSolvedTest, LoadingAStoredSolutionRepairsTheBasis) {
  ASSERT_EQ(pm::KKT_add_sol2pool(model_, 0, model_->sol, pool(), nullptr, nullptr), 0);
  ASSERT_EQ(basics(), 2);
  PoolSolution& stored = *model_->obj_pool->slots[0];
  ASSERT_EQ(stored.col_status.size(), 2u);
  // Both columns (x = 1.6, y = 1.2, strictly inside their bounds) and both
  // rows marked basic: the columns cannot be moved to a bound, so the
  // second pass takes them out by their reduced costs.
  stored.col_status = {0, 1};
  stored.row_status = {2, 3};
  model_->sol->pobj = 99;
  ASSERT_EQ(PMloadSolutionAt(model_, 0, 0), 0);
  EXPECT_EQ(basics(), 2);
  EXPECT_NEAR(model_->sol->pobj, -2.8, 1e-9);
  EXPECT_NEAR(model_->sol->primal[0], 1.6, 1e-9);
  EXPECT_NEAR(model_->sol->primal[1], 1.2, 1e-9);
  // Too few basics: rows are made basic in order.
  stored.col_status = {-1, -1};
  stored.row_status = {-1, -1};
  ASSERT_EQ(PMloadSolutionAt(model_, 0, 0), 0);
  EXPECT_EQ(basics(), 2);
  EXPECT_EQ(model_->sol->row_basis_status[0], 0);
  EXPECT_EQ(model_->sol->row_basis_status[1], 1);
  // Index checks against the level list.
  EXPECT_EQ(PMloadSolutionAt(model_, 0, 1), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMloadSolutionAt(model_, 2, 0), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMloadSolutionAt(model_, 1, 0), PMERR_INDEX_OUT_OF_RANGE);  // level 1 is empty
}

TEST_F(ObjPoolSolvedTest, ResetEmptiesTheLevelLists) {
  ASSERT_EQ(pm::KKT_add_sol2pool(model_, 0, model_->sol, pool(), nullptr, nullptr), 0);
  pm::KKT_delete(model_->obj_pool, -2);
  int count = -1;
  ASSERT_EQ(PMgetObjPoolNumSol(model_, 0, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(PMloadSolutionAt(model_, 0, 0), PMERR_INDEX_OUT_OF_RANGE);
}

TEST_F(ObjPoolSolvedTest, PoolsStopAtTheLimitOfTheirCounts) {
  // A level list that cannot grow by another ten without passing the int
  // range: the solution is stored in the pool, the level answers 2089.
  ObjPoolEntry& level = entry(0);
  level.level_positions.assign(1, -1);
  level.level_capacity = level.level_count = INT_MAX - 5;
  int added = -1;
  EXPECT_EQ(pm::KKT_add_sol2pool(model_, 0, model_->sol, pool(), &added, nullptr),
            PMERR_SOL_LIMIT);
  EXPECT_EQ(added, 0);
  level.level_capacity = level.level_count = 0;
  level.level_positions.clear();
  // The objective entries have the same guard.
  ObjPoolRecord* op = pool();
  const int kept_entries = op->capacity, kept_objectives = op->count;
  op->capacity = op->count = INT_MAX - 3;
  const double a[2] = {1, 1};
  EXPECT_EQ(PMaddObjPool(model_, a, 1, 3, 0.5), PMERR_SOL_LIMIT);
  op->capacity = kept_entries;
  op->count = kept_objectives;
  EXPECT_EQ(PMaddObjPool(model_, a, 1, 3, 0.5), 0);
}

}  // namespace
