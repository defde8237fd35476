#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp: libFuzzer, AddressSanitizer, UBSan) through the
# "fuzz" preset in build/fuzz and runs each for a fixed time from the seeds in
# fuzz/corpus/<name>/. The first argument (or FUZZ_SECONDS) sets the seconds per target:
# 12 by default, for the test command; give more for a deep campaign (tools/fuzz.sh 3600).
# New inputs go to build/fuzz/corpus-*, never into the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/fuzz
seconds="${1:-${FUZZ_SECONDS:-12}}"
jobs="${FUZZ_BUILD_JOBS:-6}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for source in fuzz/*_fuzz.cpp; do
    target="$(basename "$source" .cpp)"
    name="${target%_fuzz}"
    corpus="$out/corpus-$target"
    mkdir -p "$corpus"
    extra=()
    [ "$target" = json_text_fuzz ] || [ "$target" = object_file_fuzz ] && extra+=(-dict=fuzz/json.dict)
    [ -f "fuzz/$name.dict" ] && extra+=(-dict="fuzz/$name.dict")
    seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
    log="$out/$target.log"
    if ! "$out/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$out/$target-" "${extra[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target: FAILED (log: $log; the failing input is saved in $out)" >&2
        exit 1
    fi
    # From libFuzzer's closing line: the log's other lines may quote inputs (its dictionary
    # of recommended entries holds "#2" and the like).
    done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1)
    runs=$(awk '{print $2}' <<<"$done_line")
    took=$(awk '{print $5}' <<<"$done_line")
    rate=$([ -n "$runs" ] && [ "${took:-0}" -gt 0 ] && echo $((runs / took)) || echo "?")
    echo "$target: ${took:-?}s, ${runs:-?} runs ($rate a second), no failure"
done
