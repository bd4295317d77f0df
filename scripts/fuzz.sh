#!/bin/bash
# Builds the libFuzzer targets (build/fuzz, clang with ASan + UBSan) and runs each in
# turn, one fuzzing process at a time:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 60 s, every target)
# Before fuzzing, every saved finding under fuzz/regressions/<target>/ is replayed.
# Seeds: the movies of the shared corpus, and projectors, icons, cursors, a module
# image and lines of URLs and paths generated now (plus the modules of build/win32
# when it exists). The working corpus grows in build/fuzz/corpus/<target>; new findings
# land in build/fuzz/findings/.
# Exits non-zero when a replay fails or a target finds a crash, leak, timeout or
# memory blow-up. A summary (runs, coverage, findings) goes to build/fuzz/summary.txt.
# FUZZ_NO_BUILD=1 runs the targets already built. An input counts as hung after 30 s,
# not libFuzzer's usual 10: shared machines stall for seconds at a time (FUZZ_TIMEOUT
# changes it).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
seconds=${1:-60}
shift || true
all_targets=(swf_document_fuzzer block_chain_fuzzer icon_cursor_fuzzer pe_image_fuzzer memory_url_fuzzer
             movie_paths_fuzzer)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
BUILD=$ROOT/build/fuzz
source "$ROOT/scripts/corpus.sh"
CORPUS_DIR=${SWF_CORPUS_DIR:-$(corpus_dir)}

mkdir -p "$BUILD"
if [ -n "${FUZZ_NO_BUILD:-}" ]; then
  : # the targets of an earlier build, as they are (while a rebuild runs elsewhere)
elif [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWF_FUZZ=ON \
    >"$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log" >&2; echo "fuzz.sh: configuring failed" >&2; exit 1; }
fi
[ -n "${FUZZ_NO_BUILD:-}" ] || cmake --build "$BUILD" --target fuzz_targets -j "${JOBS:-2}"

seeds=$BUILD/seeds
rm -rf "$seeds"
"$BUILD/fuzz/fuzz_seeds" "$seeds"
mkdir -p "$seeds/swf_document_fuzzer"
if [ -d "$CORPUS_DIR" ]; then
  # Movies up to 64 KiB: larger ones only slow every run down.
  find "$CORPUS_DIR" -name '*.swf' -size -64k -print0 |
    while IFS= read -r -d '' movie; do
      name=${movie#"$CORPUS_DIR"/}
      ln -sf "$movie" "$seeds/swf_document_fuzzer/${name//\//_}"
    done
fi
if [ -d "$ROOT/build/win32" ]; then
  find "$ROOT/build/win32" \( -name '*.dll' -o -name '*.exe' \) -size -2M -print0 |
    while IFS= read -r -d '' module; do cp "$module" "$seeds/pe_image_fuzzer/"; done
fi
cp tests/win32/loader_fixture/cross.cur "$seeds/icon_cursor_fuzzer/"

declare -A max_len=([swf_document_fuzzer]=65536 [block_chain_fuzzer]=16384 [icon_cursor_fuzzer]=8192 [pe_image_fuzzer]=262144
                 [memory_url_fuzzer]=1024 [movie_paths_fuzzer]=1024)
declare -A dict=([swf_document_fuzzer]=swf.dict [block_chain_fuzzer]=block_chain.dict [pe_image_fuzzer]=pe_image.dict
             [memory_url_fuzzer]=memory_url.dict [movie_paths_fuzzer]=movie_paths.dict)

summary=$BUILD/summary.txt
[ -n "${FUZZ_KEEP_SUMMARY:-}" ] || : >"$summary"
status=0
for target in "${targets[@]}"; do
  exe=$BUILD/fuzz/$target
  [ -x "$exe" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  regressions=$ROOT/fuzz/regressions/$target
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "=== $target: replaying $(ls "$regressions" | wc -l) saved findings ==="
    "$exe" -runs=1 -timeout=30 -rss_limit_mb=2048 "$regressions"/* >"$BUILD/$target.replay.log" 2>&1 ||
      { tail -40 "$BUILD/$target.replay.log"; echo "fuzz.sh: $target: a saved finding fails again" >&2; status=1; continue; }
  fi
  echo "=== $target: fuzzing for ${seconds}s ==="
  mkdir -p "$BUILD/corpus/$target" "$BUILD/findings"
  options=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" -rss_limit_mb=2048 -max_len="${max_len[$target]}"
           -print_final_stats=1 -artifact_prefix="$BUILD/findings/$target-")
  [ -z "${dict[$target]:-}" ] || options+=(-dict="$ROOT/fuzz/${dict[$target]}")
  log=$BUILD/$target.log
  rc=0
  nice "$exe" "${options[@]}" "$BUILD/corpus/$target" "$seeds/$target" >"$log" 2>&1 || rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || echo 'cov: ?')
  if [ "$rc" -ne 0 ]; then
    tail -60 "$log"
    echo "$target: FINDING after $runs runs ($cov); see $BUILD/findings/" | tee -a "$summary"
    status=1
  else
    echo "$target: $runs runs in ${seconds}s, $cov, corpus $(ls "$BUILD/corpus/$target" | wc -l) inputs" | tee -a "$summary"
  fi
done
exit $status
