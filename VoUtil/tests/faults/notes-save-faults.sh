#!/usr/bin/env bash
# A reader's notes saved through VoUtil.dll's exports (NotesSaveDriver.exe, under the build's
# Wine runner) while a save is made to fail for real, then mended: the notes file made
# unwritable (chattr +i, as a sync or backup program or a vanished drive leaves it), its
# folder made to take no new file (chattr +i on the folder), and a full disk (a small tmpfs,
# filled). The file on disk stays as the last successful save left it, also when the notes
# are let go after a failed save, and the next save, once the cause is gone, holds every
# change since the last successful one. chattr and mount need root: without them the test
# is skipped (exit 77).
# Usage: notes-save-faults.sh WINE-RUN NotesSaveDriver.exe
set -u
runner="$1" driver="$2"
work=$(mktemp -d "$(dirname "$driver")/notes-save-faults.XXXXXX") || exit 1
small="$work/small"
cleanup() {
  chattr -R -i "$work" 2>/dev/null
  mountpoint -q "$small" && umount "$small"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

skip() { echo "skipped: $1"; exit 77; }
[ "$(id -u)" = 0 ] || skip "chattr +i and mount need root"
touch "$work/probe" && chattr +i "$work/probe" 2>/dev/null || skip "this file system takes no chattr +i"
chattr -i "$work/probe" && rm -f "$work/probe"
mkdir -p "$small"
mount -t tmpfs -o size=256k tmpfs "$small" 2>/dev/null || skip "no tmpfs can be mounted here"

win() { local p="$1"; echo "Z:${p//\//\\}"; }
failures=0

# Runs the driver on CASE's commands (with NOTES standing for the notes file's Windows path),
# doing each ACTION when the driver signals its name and signalling "NAME.done" after it;
# then compares the driver's output (a failed save's code shown as "failed") with EXPECTED.
# Usage: run_case CASE NOTES-PATH COMMANDS EXPECTED [NAME ACTION]...
run_case() {
  local name="$1" notes="$2" commands="$3" expected="$4"
  shift 4
  local dir="$work/$name"
  mkdir -p "$dir"
  sed "s|NOTES|$(win "$notes" | sed 's/\\/\\\\/g')|g" <<< "$commands" > "$dir/commands"
  "$runner" "$driver" "$(win "$dir/commands")" > "$dir/out" 2>&1 &
  local pid=$! why=""
  while [ $# -ge 2 ]; do
    local point="$1" action="$2"
    shift 2
    for _ in $(seq 1 600); do [ -e "$dir/$point" ] || ! kill -0 $pid 2>/dev/null && break; sleep 0.1; done
    if [ ! -e "$dir/$point" ]; then why="the driver never reached $point"; break; fi
    eval "$action" || why="${why:+$why; }$point: '$action' failed"
    touch "$dir/$point.done"
  done
  wait $pid
  tr -d '\r' < "$dir/out" | sed -E 's/^(save +-> )0x8[0-9A-F]{7}$/\1failed/' | sed "s|$(win "$notes" | sed 's/\\/\\\\/g')|NOTES|g" > "$dir/seen"
  if [ -z "$why" ] && diff -u <(sed '/^#/d; /^$/d' <<< "$expected") "$dir/seen" > "$dir/diff"; then
    echo "ok   $name"
    tr -d '\r' < "$dir/out" | grep -E '^save +-> 0x8' | sed 's/^/       failed save: /' | sort -u
  else
    echo "FAIL $name${why:+: $why}"
    cat "$dir/diff" 2>/dev/null
    echo "driver output:"
    cat "$dir/out"
    failures=$((failures + 1))
  fi
}

# The file made unwritable after it was opened: two saves fail, the file stays whole; made
# writable again, the next save holds the change since (and a long text), and the copy
# beside the file goes with the notes.
folder="$work/unwritable"
mkdir -p "$folder"
run_case unwritable-file "$folder/Mine.vrsn" "
create NOTES Mine
add Abraham
set 1 A1
save
release
open NOTES
set 1 B1
signal ready
wait ready.done
save
set 1 C1
save
signal failed
wait failed.done
add Isak
fill 2 20000
save
release
open NOTES
text 1
text 2
exists ../unwritable/Mine.vrsn.bak
release
exists ../unwritable/Mine.vrsn.bak
exists ../unwritable/Mine.vrsn.new
" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
set 1 A1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
set 1 B1 -> 0x00000000
signal ready -> done
wait ready.done -> done
save -> failed
set 1 C1 -> 0x00000000
save -> failed
signal failed -> done
wait failed.done -> done
add Isak -> 2
fill 2 20000 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
text 1 -> 2 C1
text 2 -> 20000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
exists ../unwritable/Mine.vrsn.bak -> yes
release -> done
exists ../unwritable/Mine.vrsn.bak -> no
exists ../unwritable/Mine.vrsn.new -> no
" ready "chattr +i '$folder/Mine.vrsn'" failed "chattr -i '$folder/Mine.vrsn'"

# The notes let go after a failed save: the file reads as last saved.
run_case let-go-after-failure "$folder/Mine.vrsn" "
open NOTES
set 1 D1
signal ready
wait ready.done
save
release
signal released
wait released.done
open NOTES
text 1
text 2
" "
open NOTES -> 0x00000000
set 1 D1 -> 0x00000000
signal ready -> done
wait ready.done -> done
save -> failed
release -> done
signal released -> done
wait released.done -> done
open NOTES -> 0x00000000
text 1 -> 2 C1
text 2 -> 20000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
" ready "chattr +i '$folder/Mine.vrsn'" released "chattr -i '$folder/Mine.vrsn'"

# The folder takes no new file.
folder="$work/frozen"
mkdir -p "$folder"
run_case frozen-folder "$folder/Mine.vrsn" "
create NOTES Mine
add Abraham
set 1 A1
save
release
open NOTES
set 1 B1
signal ready
wait ready.done
save
signal failed
wait failed.done
set 1 C1
save
release
open NOTES
text 1
release
" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
set 1 A1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
set 1 B1 -> 0x00000000
signal ready -> done
wait ready.done -> done
save -> failed
signal failed -> done
wait failed.done -> done
set 1 C1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
text 1 -> 2 C1
release -> done
" ready "chattr +i '$folder'" failed "chattr -i '$folder'"

# A full disk: a 256 KiB drive filled after the notes were opened, then emptied.
run_case full-disk "$small/Mine.vrsn" "
create NOTES Mine
add Abraham
fill 1 30000
save
release
open NOTES
set 1 B1
signal ready
wait ready.done
save
signal failed
wait failed.done
set 1 C1
save
release
open NOTES
text 1
release
" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
fill 1 30000 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
set 1 B1 -> 0x00000000
signal ready -> done
wait ready.done -> done
save -> failed
signal failed -> done
wait failed.done -> done
set 1 C1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
text 1 -> 2 C1
release -> done
" ready "dd if=/dev/zero of='$small/filler' bs=4k 2>/dev/null; [ \$(df --output=avail -k '$small' | tail -n 1) -lt 8 ]" \
  failed "rm -f '$small/filler'"

if [ $failures -gt 0 ]; then echo "$failures failed"; exit 1; fi
echo "all passed"
