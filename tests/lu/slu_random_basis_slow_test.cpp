// The random-basis table at m = 2000 (dense reference LU of order 2000).
#include "lu_scenario.h"

namespace {

using lutest::Scenario;

class RandomBasisLarge : public ::testing::TestWithParam<Scenario> {};

TEST_P(RandomBasisLarge, SolvesMatchDenseReferenceAcrossUpdates) { lutest::run_scenario(GetParam()); }

const Scenario kLarge[] = {
    {2000, 5, 0.5, 1, 200, 31},
    {2000, 5, 0.5, 0, 200, 32},
    {2000, 20, 0.2, 1, 200, 33},
    // The other engines at the same order.
    {2000, 5, 0.5, 0, 200, 34, 3},
    {2000, 5, 0.5, 1, 200, 35, 7},
};

INSTANTIATE_TEST_SUITE_P(Table, RandomBasisLarge, ::testing::ValuesIn(kLarge),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return lutest::scenario_name(info.param);
                         });

}  // namespace
