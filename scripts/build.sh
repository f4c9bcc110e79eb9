#!/usr/bin/env bash
# Configures and builds the library, tools, tests and benchmarks.
#   scripts/build.sh [BUILD_DIR] [extra cmake args...]
# PEMLO_TARGET names one target to build instead of all.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
jobs="${PEMLO_JOBS:-$(nproc)}"
# Paths below the project root enter the compiler cache relative to it and the
# working folder stays out of the hash, so a clone in another folder reuses
# the objects of this one.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j "$jobs" ${PEMLO_TARGET:+--target "$PEMLO_TARGET"}
