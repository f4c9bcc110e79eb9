#!/usr/bin/env bash
# Fails when a test run skipped a test that is not expected to skip.
#   scripts/check-skips.sh JUNIT_XML DATA_DIR [PASS]
# JUNIT_XML is ctest's --output-junit file; DATA_DIR the shared data folder the
# build was configured with; PASS names the pass ("release" or "asan"). The
# expected skips are listed in scripts/expected-skips.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
junit="$1"
data_dir="$2"
pass="${3:-release}"
list="$root/scripts/expected-skips.txt"

data_absent=0
[ -d "$data_dir" ] || data_absent=1

awk -v pass="$pass" -v data_absent="$data_absent" '
  FNR == NR {                      # the list of expected skips
    if ($0 ~ /^[ \t]*(#|$)/) next
    if ($1 == "nodata") { sub(/^nodata[ \t]+/, ""); nodata[++n_nodata] = $0; next }
    if ($1 == "asan") { if (pass == "asan") allowed[$2] = 1; next }
    allowed[$1] = 1
    next
  }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
    skipped = 0; out = ""; inside = 1
    next
  }
  inside && /<skipped / { skipped = 1 }
  inside { out = out "\n" $0 }
  inside && /<\/testcase>/ {
    inside = 0
    if (!skipped) next
    ok = (name in allowed)
    if (!ok && data_absent) for (i = 1; i <= n_nodata; ++i) if (out ~ nodata[i]) ok = 1
    if (ok) { ++expected } else { print "unexpected skip: " name; ++bad }
  }
  END {
    printf "skipped tests: %d expected, %d unexpected (%s pass)\n", expected, bad, pass
    exit bad > 0 ? 1 : 0
  }
' "$list" "$junit"
