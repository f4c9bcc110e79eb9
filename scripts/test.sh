#!/usr/bin/env bash
# Installs dependencies, builds and runs every test; then builds the unit tests
# with AddressSanitizer + UndefinedBehaviorSanitizer and runs them (slow tests
# are left out of the sanitizer pass); last, fuzzes the MPS reader for a
# minute. A test that skips fails the run unless scripts/expected-skips.txt
# expects it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${PEMLO_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# The shared data folder the build was configured with.
data_dir_of() {
  sed -n 's/^PEMLO_SHARED_DATA_DIR:PATH=//p' "$1/CMakeCache.txt"
}

bash "$root/scripts/install-deps.sh"

bash "$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 1500 \
  --output-junit "$root/build/ctest-junit.xml"
bash "$root/scripts/check-skips.sh" "$root/build/ctest-junit.xml" "$(data_dir_of "$root/build")" release

PEMLO_TARGET=unit_tests bash "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DPEMLO_SANITIZE=ON -DPEMLO_BUILD_BENCH=OFF -DPEMLO_BUILD_TOOLS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" -L unit -LE slow --output-on-failure --timeout 1500 \
  --output-junit "$root/build-asan/ctest-junit.xml"
bash "$root/scripts/check-skips.sh" "$root/build-asan/ctest-junit.xml" "$(data_dir_of "$root/build-asan")" asan

# The MPS reader under libFuzzer (clang, ASan, UBSan) for a bounded time.
bash "$root/scripts/fuzz.sh" "${PEMLO_FUZZ_SECONDS:-60}" "$root/build-fuzz"
