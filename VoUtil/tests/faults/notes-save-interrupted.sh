#!/usr/bin/env bash
# A notes save through VoUtil.dll's exports (NotesSaveDriver.exe, under the build's Wine
# runner) interrupted at a moment chosen by a watcher on the file system (inotifywait):
#   - the process killed at its first write into a file that is written in place (a file
#     with a second name): the next open finishes the write, and reads the new notes whole,
#     also when the copy of the file as last saved was deleted after the open;
#   - another program renaming its own notes file over the file while the save writes its
#     copy, or while it writes the copy of the file as last saved: that program's file is
#     never undone, and the save's notes are kept in a copy named to the caller.
# Without inotifywait the test is skipped (exit 77).
# Usage: notes-save-interrupted.sh WINE-RUN NotesSaveDriver.exe
set -u
runner="$1" driver="$2"
command -v inotifywait > /dev/null || { echo "skipped: no inotifywait (inotify-tools)"; exit 77; }
work=$(mktemp -d "$(dirname "$driver")/notes-save-interrupted.XXXXXX") || exit 1
trap 'end_watchers; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
. "$(dirname "$0")/run-case.sh"

# 24,000,000 characters: long enough that a watcher acts while the save writes them; the
# kill at the first write has 64,000,000 to land within.
big=24000000
huge=64000000

# A notes file with one entry of big "x", with a second name: its saves write it in place.
# The process is killed at the save's first write into the file; the next open reads the
# save's text whole (the journal finished it), the names stay one file, and no journal or
# kept copy is left.
killed_save="
create NOTES Mine -> 0x00000000
add Abraham -> 1
fill 1 $huge x -> 0x00000000
save -> 0x00000000
release -> done
signal linked -> done
wait linked.done -> done
open NOTES -> 0x00000000
fill 1 $huge y -> 0x00000000
signal armed -> done
wait armed.done -> done
save -> killed
"
run_case killed-at-first-write "$work/killed-at-first-write/h.vrsn" "$killed_save" linked "ln h.vrsn hlink.vrsn" armed "watch_then modify h.vrsn '' kill"
run_case killed-at-first-write-reopened "$work/killed-at-first-write/h.vrsn" "
open NOTES -> 0x00000000
tally 1 -> $huge y
release -> done
signal opened -> done
wait opened.done -> done
count ../killed-at-first-write/h.vrsn.*journal -> 0
count ../killed-at-first-write/h.vrsn.*.new -> 0
open DIR\\..\\killed-at-first-write\\hlink.vrsn -> 0x00000000
tally 1 -> $huge y
release -> done
" opened "[ ../killed-at-first-write/h.vrsn -ef ../killed-at-first-write/hlink.vrsn ]"

# The same, with the copy of the file as last saved deleted after the open: the save makes
# it again before it writes in place, so that the next open can tell the file partly written
# and finish the write. A torn file is never read as the notes. The kill may land only once
# the whole file is written (it then equals the journal, and nothing is torn): the save is
# laid out again then, up to five rounds.
folder="$work/killed-without-backup"
for round in 1 2 3 4 5; do
  rm -rf "$folder"
  run_case killed-without-backup "$folder/h.vrsn" "$killed_save" linked "ln h.vrsn hlink.vrsn" armed "rm h.vrsn.bak && watch_then modify h.vrsn '' kill" > "$work/laid-out"
  grep -q '^FAIL' "$work/laid-out" && break
  ! cmp -s "$folder/h.vrsn" "$folder"/h.vrsn.*journal && break
done
if grep -q '^ok' "$work/laid-out"; then
  if cmp -s "$folder/h.vrsn" "$folder"/h.vrsn.*journal; then
    sed "1s/\$/ (the kill fell after the whole write in every round)/" "$work/laid-out"
  else
    sed "1s/\$/ (torn in round $round)/" "$work/laid-out"
  fi
else
  cat "$work/laid-out"
fi
run_case killed-without-backup-reopened "$folder/h.vrsn" "
open NOTES -> 0x00000000
tally 1 -> $huge y
release -> done
count ../killed-without-backup/h.vrsn.*journal -> 0
count ../killed-without-backup/h.vrsn.*.new -> 0
"

# Another program's notes file (entry Isak, "I1") and ours (entry Abraham, big "x").
two_files="
create DIR\\other.vrsn Other -> 0x00000000
add Isak -> 1
set 1 I1 -> 0x00000000
save -> 0x00000000
release -> done
create NOTES Mine -> 0x00000000
add Abraham -> 1
fill 1 $big x -> 0x00000000
save -> 0x00000000
release -> done"

# The other program renames its file over ours at the creation of a file whose name matches
# PATTERN, during the steps SAVES; the other's file stays, and the copy that the refused
# save kept holds entry 1 with the text KEPT-TALLY.
# Usage: renamed_while CASE PATTERN SAVES KEPT-TALLY
renamed_while() {
  run_case "$1" "$work/$1/t.vrsn" "$two_files
open NOTES -> 0x00000000
fill 1 $big y -> 0x00000000
signal armed -> done
wait armed.done -> done
$3
kept -> t.vrsn.*.new
release -> done
open NOTES -> 0x00040203
text 1 -> 2 I1
copy-kept 1 kept.vrsn -> done
open DIR\\kept.vrsn -> 0x00000000
tally 1 -> $4
release -> done
" armed "watch_then create . '$2' 'mv other.vrsn t.vrsn'"
}

# While the save writes its copy: the save is refused, and its notes are kept.
renamed_while renamed-while-copy-written '\.saving$' "save -> 0x80040202" "$big y"

# While the save writes the copy of the file as last saved, after it has put its own in
# place: the save reached the disk and counts, but the other's file is not taken for it, and
# the next save is refused and kept.
renamed_while renamed-while-backup-written '\.bak\.new$' "save -> 0x00000000
set 1 Z1 -> 0x00000000
save -> 0x80040202" "1 Z 1 1"

if [ $failures -gt 0 ]; then echo "$failures failed"; exit 1; fi
echo "all passed"
