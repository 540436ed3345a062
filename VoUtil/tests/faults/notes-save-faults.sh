#!/usr/bin/env bash
# A reader's notes saved through VoUtil.dll's exports (NotesSaveDriver.exe, under the build's
# Wine runner) while a save is made to fail for real, then mended: the notes file made
# unwritable (chattr +i, as a sync or backup program or a vanished drive leaves it), its
# folder made to take no new file (chattr +i on the folder), and a full disk (a small tmpfs,
# filled). The file on disk stays as the last successful save left it, also when the notes
# are let go after a failed save, and the next save, once the cause is gone, holds every
# change since the last successful one. A journal that could not be deleted (made
# immutable) is never written over a later save. chattr and mount need root: without them
# the test is skipped (exit 77).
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
trap 'end_watchers; cleanup' EXIT
trap 'exit 1' INT TERM

skip() { echo "skipped: $1"; exit 77; }
[ "$(id -u)" = 0 ] || skip "chattr +i and mount need root"
command -v inotifywait > /dev/null || skip "no inotifywait (inotify-tools)"
touch "$work/probe" && chattr +i "$work/probe" 2>/dev/null || skip "this file system takes no chattr +i"
chattr -i "$work/probe" && rm -f "$work/probe"
mkdir -p "$small"
mount -t tmpfs -o size=256k tmpfs "$small" 2>/dev/null || skip "no tmpfs can be mounted here"

. "$(dirname "$0")/run-case.sh"

# A notes file saved with a first text, opened again and changed; MAKE makes the next save
# fail, MEND mends the cause; the save after that holds the change made since.
# Usage: fail_then_mend CASE NOTES-PATH FIRST-TEXT-STEP MAKE MEND
fail_then_mend() {
  run_case "$1" "$2" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
$3 -> 0x00000000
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
" ready "$4" failed "$5"
}

# The file made unwritable after it was opened: two saves fail, each keeping a copy, and the
# file stays whole; made writable again, the next save holds the changes since (a long text
# among them), and the copy beside the file goes with the notes. Both copies stay on disk;
# the next open names the first only: the file holds the second's notes.
folder="$work/unwritable"
mkdir -p "$folder"
run_case unwritable-file "$folder/Mine.vrsn" "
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
open NOTES -> 0x00040203
kept -> NOTES.*.new
copy-kept 1 oldest.vrsn -> done
text 1 -> 2 C1
text 2 -> 20000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
exists ../unwritable/Mine.vrsn.bak -> yes
release -> done
exists ../unwritable/Mine.vrsn.bak -> no
count ../unwritable/Mine.vrsn.*.new -> 2
count ../unwritable/Mine.vrsn.*.saving -> 0
count ../unwritable/Mine.vrsn.*journal -> 0
open DIR\\oldest.vrsn -> 0x00000000
text 1 -> 2 B1
release -> done
" ready "chattr +i '$folder/Mine.vrsn'" failed "chattr -i '$folder/Mine.vrsn'"

# The notes let go after a failed save: the file reads as last saved, and the copy the
# failed save kept (its note D1 is not in the file) is named with the first of the two before
# it.
run_case let-go-after-failure "$folder/Mine.vrsn" "
open NOTES -> 0x00040203
set 1 D1 -> 0x00000000
signal ready -> done
wait ready.done -> done
save -> failed
kept -> NOTES.*.new
release -> done
signal released -> done
wait released.done -> done
open NOTES -> 0x00040203
kept -> NOTES.*.new | NOTES.*.new
text 1 -> 2 C1
text 2 -> 20000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
" ready "chattr +i '$folder/Mine.vrsn'" released "chattr -i '$folder/Mine.vrsn'"

# The folder takes no new file while the file in it takes writing: the file is written in
# place, every save holds, and nothing is left beside it.
folder="$work/frozen"
mkdir -p "$folder"
run_case frozen-folder "$folder/Mine.vrsn" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
set 1 A1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
set 1 B1 -> 0x00000000
signal ready -> done
wait ready.done -> done
save -> 0x00000000
add Isak -> 2
fill 2 30000 -> 0x00000000
save -> 0x00000000
kept -> none
release -> done
open NOTES -> 0x00000000
text 1 -> 2 B1
text 2 -> 30000 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
release -> done
exists Mine.vrsn.new -> no
" ready "chattr +i '$folder'"
chattr -i "$folder"

# Neither the folder nor the file takes writing: the save fails, names the checked copy in
# the temporary folder that holds the notes, and the file stays as last saved; once the
# file takes writing again (the folder still frozen) the next save writes it in place.
folder="$work/frozen-file"
mkdir -p "$folder"
run_case frozen-folder-and-file "$folder/Mine.vrsn" "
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
kept -> TEMP/Mine.vrsn.*.new
copy-kept 1 kept.vrsn -> done
signal failed -> done
wait failed.done -> done
set 1 C1 -> 0x00000000
save -> 0x00000000
kept -> none
release -> done
open NOTES -> 0x00040203
kept -> TEMP/Mine.vrsn.*.new
text 1 -> 2 C1
delete-kept -> done
open DIR\\kept.vrsn -> 0x00000000
text 1 -> 2 B1
release -> done
" ready "cp '$folder/Mine.vrsn' saved-copy && chattr +i '$folder/Mine.vrsn' '$folder'" \
  failed "cmp -s '$folder/Mine.vrsn' saved-copy && chattr -i '$folder/Mine.vrsn'"
chattr -i "$folder"

# A file in a folder that takes no new file is written in place, with its journal in the
# temporary folder. The process is killed at the save's first write into the file: the next
# open finishes the write from that journal.
folder="$work/frozen-killed"
mkdir -p "$folder"
big=64000000
run_case frozen-folder-killed "$folder/Mine.vrsn" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
fill 1 $big x -> 0x00000000
save -> 0x00000000
release -> done
signal frozen -> done
wait frozen.done -> done
open NOTES -> 0x00000000
fill 1 $big y -> 0x00000000
signal armed -> done
wait armed.done -> done
save -> killed
" frozen "chattr +i '$folder'" armed "watch_then modify '$folder/Mine.vrsn' '' kill"
run_case frozen-folder-killed-reopened "$folder/Mine.vrsn" "
open NOTES -> 0x00000000
tally 1 -> $big y
release -> done
count ../frozen-killed/Mine.vrsn.*journal -> 0
"
chattr -i "$folder"

# A write in place (a file with a second name) whose journal cannot be deleted afterwards:
# it is made immutable as it appears. The save holds, and the journal stays, equal to the
# file. The file then loses its second name, a later save replaces it by a rename, and the
# process ends without closing the notes, so the copy as last saved stays beside the file.
# The next open reads the later save, and the file stays what that save wrote: the journal
# of the earlier write is never written over it.
# The journal lives only while the file is written: when the watcher's stop falls after
# the write (the journal already gone), the case is laid out again, up to five rounds.
folder="$work/stale-journal"
long=64000000
failed_before=$failures
for round in 1 2 3 4 5; do
  chattr -R -i "$folder" 2>/dev/null
  rm -rf "$folder"
  failures=$failed_before
  run_case stale-journal "$folder/h.vrsn" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
fill 1 $long x -> 0x00000000
save -> 0x00000000
release -> done
signal linked -> done
wait linked.done -> done
open NOTES -> 0x00000000
fill 1 $long y -> 0x00000000
signal armed -> done
wait armed.done -> done
save -> 0x00000000
signal saved -> done
wait saved.done -> done
set 1 Z1 -> 0x00000000
save -> 0x00000000
signal later -> done
wait later.done -> done
end -> done
" linked "ln h.vrsn hlink.vrsn" \
  armed "watch_then create,moved_to . '\.journal\$' 'chattr +i h.vrsn.*journal'" \
  saved "cmp -s h.vrsn h.vrsn.*journal && rm hlink.vrsn" \
  later "[ -e h.vrsn.bak ] && cp h.vrsn later-save" > "$work/laid-out"
  grep -q "^FAIL stale-journal: saved: " "$work/laid-out" || break
done
if grep -q '^ok' "$work/laid-out"; then sed "1s/\$/ (in round $round)/" "$work/laid-out"; else cat "$work/laid-out"; fi
run_case stale-journal-reopened "$folder/h.vrsn" "
open NOTES -> succeeded
text 1 -> 2 Z1
release -> done
signal reopened -> done
wait reopened.done -> done
" reopened "cmp -s ../stale-journal/h.vrsn ../stale-journal/later-save"

# Two notes files of one name in two folders that take no new file, both open, each with
# its copy as last saved in the temporary folder. The first file is then made unwritable:
# its save fails and keeps the notes in the temporary folder. The second file's save and
# its closing leave the first's copies alone.
a="$work/namesake-a" b="$work/namesake-b"
mkdir -p "$a" "$b"
run_case namesakes "$a/n.vrsn" "
create NOTES Mine -> 0x00000000
add Abraham -> 1
set 1 A1 -> 0x00000000
save -> 0x00000000
release -> done
create DIR\\..\\namesake-b\\n.vrsn Mine -> 0x00000000
add Abraham -> 1
set 1 B1 -> 0x00000000
save -> 0x00000000
release -> done
signal folders -> done
wait folders.done -> done
open NOTES -> 0x00000000
use 2 -> done
open DIR\\..\\namesake-b\\n.vrsn -> 0x00000000
count TEMP/n.vrsn.*.bak -> 2
set 1 B2 -> 0x00000000
use 1 -> done
set 1 A2 -> 0x00000000
signal file -> done
wait file.done -> done
save -> failed
kept -> TEMP/n.vrsn.*.new
use 2 -> done
save -> 0x00000000
release -> done
count TEMP/n.vrsn.*.bak -> 1
use 1 -> done
release -> done
signal thawed -> done
wait thawed.done -> done
open NOTES -> 0x00040203
kept -> TEMP/n.vrsn.*.new
text 1 -> 2 A1
copy-kept 1 kept.vrsn -> done
delete-kept -> done
open DIR\\kept.vrsn -> 0x00000000
text 1 -> 2 A2
open DIR\\..\\namesake-b\\n.vrsn -> 0x00000000
text 1 -> 2 B2
release -> done
" folders "chattr +i '$a' '$b'" file "chattr +i '$a/n.vrsn'" thawed "chattr -i '$a/n.vrsn' '$a' '$b'"

# A full disk: a 256 KiB drive filled after the notes were opened, then emptied.
fail_then_mend full-disk "$small/Mine.vrsn" "fill 1 30000" \
  "dd if=/dev/zero of='$small/filler' bs=4k 2>/dev/null; [ \$(df --output=avail -k '$small' | tail -n 1) -lt 8 ]" \
  "rm -f '$small/filler'"

if [ $failures -gt 0 ]; then echo "$failures failed"; exit 1; fi
echo "all passed"
