#!/usr/bin/env bash
# Builds the JSON fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build/fuzz
# and runs each for a bounded time from the seeds in fuzz/corpus/. FUZZ_SECONDS overrides
# the 20 seconds per target. New inputs go to build/fuzz/corpus-*, never into the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/fuzz
seconds="${FUZZ_SECONDS:-20}"
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -fno-omit-frame-pointer -Wall -Wextra -Werror -I.)
sources=(engine/json/*.cpp)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for target in json_text_fuzz json_binary_fuzz; do
    clang++ "${flags[@]}" "fuzz/$target.cpp" "${sources[@]}" -o "$out/$target"
    corpus="$out/corpus-$target"
    mkdir -p "$corpus"
    extra=()
    [ "$target" = json_text_fuzz ] && extra+=(-dict=fuzz/json.dict)
    log="$out/$target.log"
    if ! "$out/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$out/" "${extra[@]}" \
        "$corpus" "fuzz/corpus/${target%_fuzz}" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target: FAILED (log: $log; the failing input is saved in $out)" >&2
        exit 1
    fi
    runs=$(grep -oE '#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    echo "$target: ${seconds}s, ${runs:-?} runs, no failure"
done
