// Operator-new count of the mip_tests binary (the replacement lives in
// rowbounds_test.cpp), for tests that prove a routine allocates nothing.
#pragma once

#include <atomic>

extern std::atomic<long> g_news;
