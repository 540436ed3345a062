#!/usr/bin/env bash
# Start-up of Versilo.exe, cold and warm, on one build, beside a bare window program
# (BareWindow.exe: one window that paints 40 lines of text) and their ratio; then where the
# time of one warm start goes before the first paint, from a Wine trace.
# Usage: Versilo/shell/bench/startup-bench.sh [ARCH] [RUNS]    ARCH x86_64 (default) or i686
# Cold: the first start in a fresh Wine prefix (one made for each program, removed after).
# Warm: the build's own prefix with its Wine server already running, the two programs in turn.
# On one CPU: the warm starts again with the Wine server, the display and both programs held to
# one processor (CPU $STARTUP_BENCH_CPU, default 0), so that a request to the server is answered
# without waking another processor; on a virtual machine that wake-up, paid on every request,
# can outweigh the work itself.
# The break-down is written to build/ARCH/bench/startup-trace.txt (the whole trace) and
# printed by startup-trace.py; then the server requests of one start of each program, from a
# server started with its request trace (build/ARCH/bench/startup-requests.txt), printed by
# startup-requests.py; last, the requests of Versilo.exe by start step, with the calls of its
# own code that made the most (build/ARCH/bench/startup-steps.txt, startup-requests.py
# --steps). The build's Wine server and display are stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/../../.."
arch="${1:-x86_64}"
runs="${2:-10}"
build="$PWD/build/$arch"
fresh="$(mktemp -d)"
cleanup() {
  for prefix in "$fresh"/prefix-*; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
  rm -rf "$fresh"
}
trap cleanup EXIT
cpu="${STARTUP_BENCH_CPU:-0}"
pin=()
bench() { VERSILO_HEADLESS=1 "${pin[@]}" "$build/wine-run" "$build/bench/StartupBench.exe" "$@"; }
first_ms() { awk '/first start:/ && !done { print $3; done = 1 }'; }

echo "== cold: a fresh Wine prefix for each program =="
for program in versilo bare; do
  # The prefix is made by a first program of its own, so that the start timed is the first
  # one of the program in a new prefix, not the making of the prefix.
  VERSILO_HEADLESS=1 VERSILO_WINEPREFIX="$fresh/prefix-$program" "$build/wine-run" cmd /c exit >/dev/null 2>&1 || true
  VERSILO_WINEPREFIX="$fresh/prefix-$program" bench 1 "$program" | tee "$fresh/cold-$program.txt"
done
versilo_cold=$(first_ms < "$fresh/cold-versilo.txt")
bare_cold=$(first_ms < "$fresh/cold-bare.txt")
awk -v v="$versilo_cold" -v b="$bare_cold" \
  'BEGIN { printf "Versilo.exe / BareWindow.exe, cold:  %.2f x (%.1f ms / %.1f ms)\n", v / b, v, b }'

echo "== warm: the build's prefix =="
bench 1 >/dev/null
bench "$runs"

echo "== warm, on CPU $cpu only =="
# The server and the display are started again under the same affinity as the programs.
"$build/wine-run" --stop
pin=(taskset -c "$cpu")
bench 1 >/dev/null
bench "$runs"
"$build/wine-run" --stop
pin=()

echo "== break-down of one warm start =="
trace="$build/bench/startup-trace.txt"
WINEDEBUG=+timestamp,+pid,+loaddll,+file,+debugstr bench 1 versilo >"$trace" 2>&1
python3 Versilo/shell/bench/startup-trace.py "$trace"

echo "== server requests of one start (a Wine server just started) =="
requests="$build/bench/startup-requests.txt"
"$build/wine-run" --stop
bench 1 >/dev/null  # the prefix and its fonts settled, so that the traced start is a warm one
"$build/wine-run" --stop
WINEPREFIX="${VERSILO_WINEPREFIX:-$build/wineprefix}" wineserver -f -p -d1 2>"$requests" &
bench 1 >/dev/null
"$build/wine-run" --stop
wait
python3 Versilo/shell/bench/startup-requests.py "$requests" Versilo.exe BareWindow.exe

echo "== server requests of one start by step =="
# Versilo.exe alone, its calls traced (+relay) into the file the server writes its requests
# to, so that each request stands between the calls around it; slow, but the requests are
# the same. Started at the place StartupBench left saved, John 3, and ended at its loop.
steps="$build/bench/startup-steps.txt"
"$build/wine-run" --stop
: > "$steps"
WINEPREFIX="${VERSILO_WINEPREFIX:-$build/wineprefix}" wineserver -f -p -d1 2>>"$steps" &
server=$!
WINEDEBUG=+relay VERSILO_WINE_OUTPUT="$steps" VERSILO_HEADLESS=1 "$build/wine-run" "$build/bin/Versilo.exe" \
  KJV Joh 3:1 &
for _ in $(seq 1 600); do
  grep -q 'Versilo start: main window shown' "$steps" && break
  sleep 0.2
done
"$build/wine-run" --stop
wait "$server" || true
wait || true
python3 Versilo/shell/bench/startup-requests.py --steps "$steps" "$build/bin"
