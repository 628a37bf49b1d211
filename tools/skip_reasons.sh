#!/usr/bin/env bash
# Prints why each test of the last CTest run in BUILD_DIR was skipped (GoogleTest's skip
# messages), which CTest itself only counts.
#   skip_reasons.sh BUILD_DIR
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
    /^\[ RUN      \] / { test = $4 }
    /: Skipped$/ { reading = 1; reason = ""; next }
    reading && /^\[  SKIPPED \] / { printf "skipped %s: %s\n", test, reason; reading = 0; next }
    reading { reason = reason (reason == "" ? "" : " ") $0 }
' "$log"
