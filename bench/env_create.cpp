// Time to create and delete an environment (and one model in it).
#include <chrono>
#include <cstdio>

#include "pemlo.h"

int main() {
  constexpr int kRounds = 200;
  double create_ms = 0, model_ms = 0, delete_ms = 0;
  for (int i = 0; i < kRounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    int rc = -1;
    pPMenv env = PMcreateEnv(&rc, nullptr);
    auto t1 = std::chrono::steady_clock::now();
    pPMmodel model = PMcreateModel(env, &rc);
    auto t2 = std::chrono::steady_clock::now();
    (void)model;
    PMdeleteEnv(&env);
    auto t3 = std::chrono::steady_clock::now();
    if (rc != 0) {
      std::printf("creation failed: %d\n", rc);
      return 1;
    }
    create_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
    model_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
    delete_ms += std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  std::printf("PMcreateEnv   %.3f ms per call\n", create_ms / kRounds);
  std::printf("PMcreateModel %.3f ms per call\n", model_ms / kRounds);
  std::printf("PMdeleteEnv   %.3f ms per call (with its model)\n", delete_ms / kRounds);
  return 0;
}
