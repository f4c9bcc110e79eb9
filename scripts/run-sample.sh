#!/usr/bin/env bash
# Installs dependencies, builds the library and runs the sample host `pemlo`
# on the project's own sample model (a small diet LP).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DPEMLO_BUILD_TESTS=OFF -DPEMLO_BUILD_BENCH=OFF
"$root/build/tools/pemlo/pemlo" "$root/tools/pemlo/samples/diet.mps"
