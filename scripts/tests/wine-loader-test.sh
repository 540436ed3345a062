#!/usr/bin/env bash
# Checks scripts/wine-loader.sh: a loader counts as running only when a Windows program of its
# build's width really starts and ends through it, the check stays quick, and it leaves no
# process, prefix or server folder behind.
# Usage: scripts/tests/wine-loader-test.sh [PROBE]   (PROBE: the script to check)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
probe="${1:-$here/../wine-loader.sh}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Stand-in loaders: each answers --version as Wine 8 does and starts no Windows program.
standin() {
  printf '#!/bin/sh\n[ "$1" = --version ] && { echo wine-8.0; exit 0; }\n%s\n' "$2" > "$work/$1"
  chmod +x "$work/$1"
}
standin exits-0 'exit 0'
standin refuses 'echo "wine: cannot start a program here" >&2; exit 1'
standin hangs 'exec sleep 600'
# The real 32-bit loader with another machine type (ARM) in its ELF header: the kernel
# refuses it as it refuses a 32-bit x86 program where it has no 32-bit support.
cp /usr/lib/wine/wine "$work/foreign"
printf '\x28\x00' | dd of="$work/foreign" bs=1 seek=18 conv=notrunc status=none

# The kernel runs 32-bit x86 programs here when it executes the 32-bit loader at all.
if /usr/lib/wine/wine --version > /dev/null 2>&1; then i686_runs=0; else i686_runs=1; fi

# Each probe runs with TMPDIR inside its own folder, so that what it leaves behind (its scratch
# prefix, the Wine server's folder) and any process still using that prefix can be found.
# Sets rc, out, err, took (seconds), left and running.
run_probe() {
  local tmp="$work/tmp.$1"; shift
  mkdir -p "$tmp"
  local start=${EPOCHREALTIME/./}
  TMPDIR="$tmp" "$@" > "$work/out" 2> "$work/err"
  rc=$?
  took_ms=$(( (${EPOCHREALTIME/./} - start) / 1000 ))
  took=$(printf '%d.%02d' $((took_ms / 1000)) $((took_ms % 1000 / 10)))
  out=$(cat "$work/out") err=$(cat "$work/err")
  left=$(ls -A "$tmp")
  running=$(grep -lsF "$tmp/" /proc/[0-9]*/environ)
}

check() {
  local name="$1" want_rc="$2" want_err="$3" want_out="$4"; shift 4
  run_probe "$name" "$@"
  local why=""
  [ "$rc" = "$want_rc" ] || why="exit status $rc, not $want_rc"
  if [ -n "$want_err" ] && ! grep -qE "$want_err" <<< "$err"; then why+="${why:+; }stderr lacks /$want_err/"; fi
  [[ "$out" =~ ^$want_out$ ]] || why+="${why:+; }stdout '$out', not /^$want_out\$/"
  [ -z "$left" ] || why+="${why:+; }left behind: $left"
  [ -z "$running" ] || why+="${why:+; }still running: $running"
  # A real start through a prefix that wineboot would set up first takes 5 to 15 s.
  if [ "$took_ms" -gt 10000 ]; then why+="${why:+; }took $took s"; fi
  if [ -n "$why" ]; then
    echo "FAIL $name: $why${err:+ (stderr: $err)}"
    failures=$((failures + 1))
  else
    echo "ok   $name ($took s)${err:+: $err}"
  fi
}

p="$probe"
kernel='the kernel runs them (itself|through qemu-i386, registered as their handler \(.*\))'
# stderr and stdout are extended regular expressions; stdout must match whole.
#     name                    rc  stderr                              stdout     command
check standin-exits-0          1  'exit status 0 instead of 37'       ''         "$p" i686 "$work/exits-0"
check standin-refuses          1  'cannot start a program here'       ''         "$p" x86_64 "$work/refuses"
check standin-hangs            1  'did not end within 2 s'            ''         env VERSILO_WINE_PROBE_TIMEOUT=2 "$p" i686 "$work/hangs"
check missing-loader           1  'No such file'                      ''         "$p" x86_64 "$work/none"
check foreign-machine-type     1  'Exec format error'                 ''         env VERSILO_WINE32_LOADER="$work/foreign" "$p" i686
check unknown-arch             2  'unknown architecture'              ''         "$p" arm
check real-x86_64              0  ''                                  ''         "$p" x86_64
check real-x86_64-describe     0  ''                                  "$kernel"  "$p" --describe x86_64
if [ $i686_runs = 0 ]; then
  check real-i686              0  ''                                  ''         "$p" i686
  check real-i686-describe     0  ''                                  "$kernel"  "$p" --describe i686
else
  check real-i686-refused      1  'does not run here'                 ''         "$p" i686
fi

if [ $failures -gt 0 ]; then echo "$failures failed"; exit 1; fi
echo "all passed"
