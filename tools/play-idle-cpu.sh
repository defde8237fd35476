#!/usr/bin/env bash
# Idle CPU and first frame of `greenhex play` in a window under a virtual X display:
#   tools/play-idle-cpu.sh BINARY [play options...]
# Prints the first-frame line, the CPU of the process over 8 s after 3 s of start-up as a share
# of one core, its thread count and the machine's load average.
set -euo pipefail
bin="$1"
shift
command -v xvfb-run >/dev/null || { echo "play-idle-cpu: xvfb-run is needed (package xvfb)" >&2; exit 1; }
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" play "$@" >"$log" 2>&1 &
runner=$!
sleep 3
descendants() { for c in $(pgrep -P "$1"); do echo "$c"; descendants "$c"; done; }
game="$(readlink -f "$bin")"
pid=""
for p in $(descendants "$runner"); do
    if [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$game" ]; then pid=$p; fi
done
[ -n "$pid" ] || { echo "play-idle-cpu: the game did not start" >&2; cat "$log" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
s0=$(date +%s.%N)
sleep 8
t1=$(ticks)
s1=$(date +%s.%N)
threads=$(ls "/proc/$pid/task" | wc -l)
kill -TERM "$pid"  # a background job ignores SIGINT
wait "$runner" || true
cpu=$(echo "scale=1; 100 * ($t1 - $t0) / $(getconf CLK_TCK) / ($s1 - $s0)" | bc)
echo "cpu ${cpu}% of a core, ${threads} threads, load $(cut -d' ' -f1-3 /proc/loadavg)"
grep -o 'first frame after [0-9]* ms' "$log" || true
grep -o '[0-9]* frames shown.*' "$log" || true
