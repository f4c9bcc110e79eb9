#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in their own build folder and runs each over
# the project's corpus for a bounded time: the MPS reader for SECONDS, the
# text readers (LP format, Pemlo text) for PEMLO_TEXT_FUZZ_SECONDS (20).
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]     (defaults: 60, build-fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"
jobs="${PEMLO_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEMLO_FUZZ=ON -DPEMLO_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DPEMLO_BUILD_BENCH=OFF -DPEMLO_BUILD_TOOLS=OFF
cmake --build "$build" -j "$jobs" --target mps_reader_fuzz text_reader_fuzz

# The corpus grows in a scratch copy; the committed seeds stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/tests/fuzz/corpus_mps/"* "$work/"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/mps_reader_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=20 \
  -rss_limit_mb=2048 -artifact_prefix="$build/" "$work"

text_work="$(mktemp -d)"
trap 'rm -rf "$work" "$text_work"' EXIT
cp "$root/tests/fuzz/corpus_text/"* "$text_work/"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/text_reader_fuzz" -max_total_time="${PEMLO_TEXT_FUZZ_SECONDS:-20}" -max_len=4096 \
  -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$build/text_" "$text_work"
