// FTRAN/BTRAN on random sparse bases against a dense reference LU, before and
// after 200 column replacements, for both SLU update types and for CLU.
#include "lu_scenario.h"

namespace {

using lutest::Scenario;

class RandomBasis : public ::testing::TestWithParam<Scenario> {};

TEST_P(RandomBasis, SolvesMatchDenseReferenceAcrossUpdates) { lutest::run_scenario(GetParam()); }

const Scenario kScenarios[] = {
    {1, 0, 0.0, 1, 200, 11},    {1, 0, 0.0, 0, 200, 12},    {2, 1, 0.5, 1, 200, 13},
    {5, 2, 0.3, 1, 200, 14},    {5, 2, 0.3, 0, 200, 15},    {30, 3, 0.3, 1, 200, 16},
    {30, 3, 0.3, 0, 200, 17},   {200, 3, 0.5, 1, 200, 18},  {200, 3, 0.5, 0, 200, 19},
    {200, 20, 0.2, 1, 200, 20}, {200, 20, 0.2, 0, 200, 21}, {500, 4, 0.5, 1, 200, 22},
    {500, 4, 0.5, 0, 200, 23},  {300, 45, 0.1, 1, 200, 24},
    // CLU (engine 3): product-form etas, refactored as the engine advises.
    {1, 0, 0.0, 0, 200, 31, 3},   {2, 1, 0.5, 0, 200, 32, 3},   {5, 2, 0.3, 0, 200, 33, 3},
    {30, 3, 0.3, 0, 200, 34, 3},  {200, 3, 0.5, 0, 200, 35, 3}, {200, 20, 0.2, 0, 200, 36, 3},
    {500, 4, 0.5, 0, 200, 37, 3}, {300, 45, 0.1, 0, 200, 38, 3},
};

INSTANTIATE_TEST_SUITE_P(Table, RandomBasis, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return lutest::scenario_name(info.param);
                         });

}  // namespace
