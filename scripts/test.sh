#!/bin/bash
# The project's test command (`make test`, CI): installs what is missing, builds
# both flavours, runs the native tests (ASan+UBSan) and then the win32 tests
# under Wine. Exits non-zero if anything failed; the output ends with ctest's
# summary of the win32 run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

sh scripts/bootstrap.sh
bash scripts/build.sh all

status=0
echo "=== native tests (build/native, ASan+UBSan) ==="
native_rc=0
ctest --test-dir build/native --output-on-failure -j 2 || native_rc=$?

echo "=== fuzz smoke (build/fuzz, libFuzzer, ${FUZZ_SMOKE_SECONDS:-15}s per target) ==="
fuzz_rc=0
bash scripts/fuzz.sh "${FUZZ_SMOKE_SECONDS:-15}" || fuzz_rc=$?

echo "=== win32 tests (build/win32, Wine) ==="
WINE_ROOT="$ROOT/build/win32"
source scripts/wine-env.sh
win32_rc=0
ctest --test-dir build/win32 --output-on-failure -j 2 || win32_rc=$?

if [ "$native_rc" -ne 0 ]; then echo "test.sh: native tests FAILED (ctest exit $native_rc)"; status=1; fi
if [ "$fuzz_rc" -ne 0 ]; then echo "test.sh: fuzz smoke FAILED (fuzz.sh exit $fuzz_rc)"; status=1; fi
if [ "$win32_rc" -ne 0 ]; then echo "test.sh: win32 tests FAILED (ctest exit $win32_rc)"; status=1; fi
exit $status
