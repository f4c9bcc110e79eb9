#!/usr/bin/env bash
# Installs every Debian package the library, its tests and its benchmarks need.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config git
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libboost-math-dev
  # the MPS-reader fuzz target (libFuzzer)
  clang libclang-rt-dev
  # linked dependencies
  zlib1g-dev liblua5.1-0-dev lua-bitop-dev lua-bitop
  liblapack-dev libblas-dev libarpack2-dev libsuitesparse-dev
  libf2c2-dev libcminpack-dev
  # outside solvers loaded at run time
  coinor-libipopt-dev libnlopt-dev libmuparser-dev
  coinor-libclp-dev coinor-libosi-dev coinor-libcbc-dev
  # peers for side-by-side benchmarks
  coinor-clp coinor-cbc glpk-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
