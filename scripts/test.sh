#!/usr/bin/env bash
# Installs dependencies, builds and runs every test; then builds the unit tests
# with AddressSanitizer + UndefinedBehaviorSanitizer and runs them (slow tests
# are left out of the sanitizer pass); last, fuzzes the MPS reader for a
# minute.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${PEMLO_JOBS:-$(nproc)}"

bash "$root/scripts/install-deps.sh"

bash "$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 1500

bash "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DPEMLO_SANITIZE=ON -DPEMLO_BUILD_BENCH=OFF -DPEMLO_BUILD_TOOLS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" -L unit -LE slow --output-on-failure --timeout 1500

# The MPS reader under libFuzzer (clang, ASan, UBSan) for a bounded time.
bash "$root/scripts/fuzz.sh" "${PEMLO_FUZZ_SECONDS:-60}" "$root/build-fuzz"
