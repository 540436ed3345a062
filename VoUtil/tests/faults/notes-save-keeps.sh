#!/usr/bin/env bash
# A notes save through VoUtil.dll's exports (NotesSaveDriver.exe, under the build's Wine
# runner) keeps the file what it was to everything around it: a symbolic link stays a link
# to the file it names, which holds the save; a file with two names keeps both on the one
# saved file; a hidden system file stays one; and a save never replaces a file another
# writer has saved since this commentary last read or wrote it: it fails, names the copy
# that holds its notes, and the other writer's notes stay in the file. A kept copy is named
# at an open only while it holds a note the file lacks, and is never a save's scratch copy,
# near the path limit either; the longest note a commentary takes reads back whole.
# Usage: notes-save-keeps.sh WINE-RUN NotesSaveDriver.exe
set -u
runner="$1" driver="$2"
work=$(mktemp -d "$(dirname "$driver")/notes-save-keeps.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
. "$(dirname "$0")/run-case.sh"

# A notes file with one saved entry, "A1", let go again.
first_save="
create NOTES Mine -> 0x00000000
add Abraham -> 1
set 1 A1 -> 0x00000000
save -> 0x00000000
release -> done"

# A notes file reached through a symbolic link (as in a synchronised folder): saved twice
# through the link, the link stays a link and the file it names reads the second save.
run_case symbolic-link "$work/symbolic-link/s.vrsn" "$first_save
signal linked -> done
wait linked.done -> done
open DIR\\slink.vrsn -> 0x00000000
set 1 B1 -> 0x00000000
save -> 0x00000000
set 1 C1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
text 1 -> 2 C1
release -> done
exists slink.vrsn.new -> no
exists s.vrsn.new -> no
signal saved -> done
wait saved.done -> done
" linked "ln -s s.vrsn slink.vrsn" saved "[ -L slink.vrsn ] && [ \"\$(readlink slink.vrsn)\" = s.vrsn ]"

# A file with a second name (a hard link): a save through one name keeps both names on the
# one saved file.
run_case hard-link "$work/hard-link/h.vrsn" "$first_save
signal linked -> done
wait linked.done -> done
open DIR\\hlink.vrsn -> 0x00000000
set 1 B1 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
text 1 -> 2 B1
release -> done
signal saved -> done
wait saved.done -> done
" linked "ln h.vrsn hlink.vrsn" saved "[ h.vrsn -ef hlink.vrsn ] && [ \$(stat -c %h h.vrsn) = 2 ]"

# A hidden system file stays hidden and a system file through saves.
run_case hidden-file "$work/hidden-file/x.vrsn" "$first_save
hide NOTES -> done
attributes NOTES -> HSA
open NOTES -> 0x00000000
set 1 B1 -> 0x00000000
save -> 0x00000000
attributes NOTES -> HSA
add Isak -> 2
set 2 I1 -> 0x00000000
save -> 0x00000000
release -> done
attributes NOTES -> HSA
"

# Two writers. Writer 1 saves; at that moment another program holds the file, so that it
# cannot be opened again: the save reached the disk and counts as done. Writer 2 then opens
# the file, adds an entry and saves. Writer 1's next save would undo that: it is refused,
# its notes are kept in a copy of their own beside the file (a refused save of the same
# notes again names that copy, one of other notes keeps a copy of its own), and the file
# keeps writer 2's save. A third writer's save leaves the copies as
# they are, and every open names them.
run_case two-writers "$work/two-writers/t.vrsn" "$first_save
open NOTES -> 0x00000000
set 1 W1 -> 0x00000000
save-only -> 0x00000000
hold NOTES -> done
completed -> 0x00000000
let-go -> done
use 2 -> done
open NOTES -> 0x00000000
add Isak -> 2
set 2 B -> 0x00000000
save -> 0x00000000
release -> done
use 1 -> done
set 1 W2 -> 0x00000000
save -> 0x80040202
kept -> t.vrsn.*.new
text 1 -> 2 W2
save -> 0x80040202
kept -> t.vrsn.*.new
count t.vrsn.*.new -> 1
set 1 W3 -> 0x00000000
save -> 0x80040202
kept -> t.vrsn.*.new
use 3 -> done
open NOTES -> 0x00040203
kept -> t.vrsn.*.new | t.vrsn.*.new
text 1 -> 2 W1
text 2 -> 1 B
set 2 B2 -> 0x00000000
save -> 0x00000000
release -> done
count t.vrsn.*.new -> 2
use 1 -> done
release -> done
open NOTES -> 0x00040203
text 2 -> 2 B2
copy-kept 1 newest.vrsn -> done
copy-kept 2 oldest.vrsn -> done
open DIR\\newest.vrsn -> 0x00000000
text 1 -> 2 W3
open DIR\\oldest.vrsn -> 0x00000000
text 1 -> 2 W2
release -> done
"

# Another program holds the file from the moment a save completes (the commentary goes on
# without a handle on it): the next save cannot replace the file, and is refused.
held_after_save="
save-only -> 0x00000000
hold NOTES -> done
completed -> 0x00000000"

# A save refused while another program holds the file keeps its notes in a copy beside it;
# once the file is let go, the next save puts the notes in the file. The copy stays on disk,
# and an open names it only while it holds a note the file lacks: not once the file holds
# its notes, but still when the notes were changed again before that save.
# Usage: kept_then_saved CASE CHANGE OPENED KEPT TEXT
kept_then_saved() {
  run_case "$1" "$work/$1/t.vrsn" "$first_save
open NOTES -> 0x00000000$held_after_save
set 1 B1 -> 0x00000000
save -> failed
kept -> t.vrsn.*.new
let-go -> done
$2
save -> 0x00000000
release -> done
open NOTES -> $3
kept -> $4
text 1 -> $5
count t.vrsn.*.new -> 1
release -> done
"
}
kept_then_saved kept-copy-saved-after "" 0x00000000 none "2 B1"
kept_then_saved kept-copy-changed-after "set 1 C1 -> 0x00000000" 0x00040203 t.vrsn.*.new "2 C1"

# The longest note is taken, saved and read back whole; a longer one is refused and the
# entry keeps its text, in the commentary and in the file.
run_case note-too-long "$work/note-too-long/t.vrsn" "$first_save
open NOTES -> 0x00000000
fill 1 67108864 -> 0x80040205
text 1 -> 2 A1
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
text 1 -> 2 A1
release -> done
"
run_case longest-note "$work/longest-note/t.vrsn" "$first_save
open NOTES -> 0x00000000
fill 1 67108863 -> 0x00000000
save -> 0x00000000
release -> done
open NOTES -> 0x00000000
tally 1 -> 67108863 x
release -> done
"

# A notes file whose full Windows path leaves room for the name of a save's copy beside it
# (".PID.saving": under 260 characters) but not for that of a kept copy beside it
# (".YYYYMMDD-HHMMSS.new": 260 and more): 242 characters. A refused save keeps its notes in
# the temporary folder and names that copy, leaving no copy of its own beside the file
# (neither its scratch copy nor a journal); the next open names that same copy. Refused
# because another program holds the file, and because another writer saved it meanwhile
# (STEPS); TEXT is what the file holds then.
# Usage: near_path_limit CASE STEPS TEXT
win_length() { local p; p=$(win "$1"); echo ${#p}; }
near_path_limit() {
  local folder="$work/$1" deep rest inner
  rest=$((242 - $(win_length "$folder/far.vrsn")))
  deep="$folder"
  # Folders of 60 characters, the last one of what is left (each name takes a backslash too).
  while [ $rest -ge 63 ]; do deep="$deep/$(printf '%60s' '' | tr ' ' d)"; rest=$((rest - 61)); done
  [ $rest -ge 2 ] && deep="$deep/$(printf "%$((rest - 1))s" '' | tr ' ' e)"
  mkdir -p "$deep"
  if [ "$(win_length "$deep/far.vrsn")" != 242 ]; then
    echo "FAIL $1: no path of 242 characters below $folder"
    failures=$((failures + 1))
    return
  fi
  inner=${deep#"$folder"/}
  inner=${inner//\//\\}
  run_case "$1" "$deep/far.vrsn" "$first_save
open NOTES -> 0x00000000$held_after_save
$2
set 1 B1 -> 0x00000000
save -> failed
kept -> TEMP/far.vrsn.*.new
copy-kept 1 at-save.vrsn -> done
let-go -> done
release -> done
count $inner\\far.vrsn.*.saving -> 0
count $inner\\far.vrsn.*journal -> 0
open NOTES -> 0x00040203
kept -> TEMP/far.vrsn.*.new
text 1 -> $3
copy-kept 1 at-open.vrsn -> done
delete-kept -> done
open DIR\\at-open.vrsn -> 0x00000000
text 1 -> 2 B1
release -> done
signal opened -> done
wait opened.done -> done
" opened "cmp -s at-save.vrsn at-open.vrsn"
}
near_path_limit near-path-limit-held "" "2 A1"
near_path_limit near-path-limit-changed "let-go -> done
use 2 -> done
open NOTES -> 0x00000000
set 1 W1 -> 0x00000000
save -> 0x00000000
release -> done
use 1 -> done" "2 W1"

# Two refused saves, each under a fresh Wine server (where a program gets the same process
# id every time): each keeps its notes in a copy of its own, and neither is written over.
# The fresh server's prefix is the build's, with its own registry files, so that it gets a
# server of its own; it is ended after each run.
fresh="$work/fresh-prefix"
mkdir -p "$fresh"
for entry in "$(dirname "$runner")"/wineprefix/* "$(dirname "$runner")"/wineprefix/.[!.]*; do
  case "$(basename "$entry")" in
    drive_c|dosdevices) ln -s "$entry" "$fresh/" ;;
    wineserver) ;;
    *) cp -a "$entry" "$fresh/" ;;
  esac
done
end_fresh_server() { WINEPREFIX="$fresh" wineserver -k 2>/dev/null; sleep 0.5; }
trap 'end_fresh_server; rm -rf "$work"' EXIT
folder="$work/fresh-servers"
run_case fresh-servers "$folder/t.vrsn" "$first_save
create DIR\\other1.vrsn Other -> 0x00000000
add Isak -> 1
set 1 I1 -> 0x00000000
save -> 0x00000000
create DIR\\other2.vrsn Other -> 0x00000000
add Jakob -> 1
set 1 J1 -> 0x00000000
save -> 0x00000000
release -> done
"
opened=0x00000000
for round in 1 2; do
  VERSILO_WINEPREFIX="$fresh" run_case "fresh-servers-$round" "$folder/t.vrsn" "
open NOTES -> $opened
set 1 S$round -> 0x00000000
signal swap -> done
wait swap.done -> done
save -> 0x80040202
kept -> NOTES.*.new
release -> done
" swap "mv '$folder/other$round.vrsn' '$folder/t.vrsn'"
  end_fresh_server
  opened=0x00040203
done
run_case fresh-servers-kept "$folder/t.vrsn" "
count ../fresh-servers/t.vrsn.*.new -> 2
open NOTES -> 0x00040203
kept -> NOTES.*.new | NOTES.*.new
copy-kept 1 newest.vrsn -> done
copy-kept 2 oldest.vrsn -> done
open DIR\\newest.vrsn -> 0x00000000
text 1 -> 2 S2
open DIR\\oldest.vrsn -> 0x00000000
text 1 -> 2 S1
release -> done
"

# A process killed at any moment of its saves leaves the notes file and the copy of it
# beside it whole: each is a whole save (an entry of 2,000,000 characters). Killed at eight
# moments; each case line tells where the kill fell.
killed_while_saving() {
  local round="$1" delay="$2" dir="$work/killed-$1"
  mkdir -p "$dir"
  printf '%s\n' "create $(win "$dir/Mine.vrsn") Mine" "add Abraham" "fill 1 2000000" "save" "signal looping" \
    "save-loop 1000" > "$dir/commands"
  "$runner" "$driver" "$(win "$dir/commands")" > "$dir/out" 2>&1 &
  local pid=$!
  for _ in $(seq 1 300); do [ -e "$dir/looping" ] || ! kill -0 $pid 2>/dev/null && break; sleep 0.1; done
  sleep "$delay"
  # The driver is the runner's child (headless, the runner waits for it) or the runner itself
  # (which then became the loader): that process, and no other, is killed.
  local program
  program=$(pgrep -P "$pid" | head -n 1)
  kill -KILL "${program:-$pid}" 2>/dev/null
  wait $pid 2>/dev/null
  local why="" copy="none"
  if [ -e "$dir/Mine.vrsn.bak" ]; then
    copy="$(stat -c %s "$dir/Mine.vrsn.bak") bytes"
    cp "$dir/Mine.vrsn.bak" "$dir/copy.vrsn"
  else
    why="the copy beside the file is gone"
  fi
  printf '%s\n' "open $(win "$dir/Mine.vrsn")" "text 1" "open $(win "$dir/copy.vrsn")" "text 1" > "$dir/check"
  "$runner" "$driver" "$(win "$dir/check")" | tr -d '\r' > "$dir/checked" 2>&1
  grep -q '^text 1 -> 2000000 ' <(sed -n 2p "$dir/checked") || why="the notes file is not whole"
  if [ -e "$dir/copy.vrsn" ]; then
    grep -q '^text 1 -> 2000000 ' <(sed -n 4p "$dir/checked") || why="${why:+$why; }the copy beside it ($copy) is not whole"
  fi
  if [ -z "$why" ]; then
    echo "ok   killed after ${delay} s: the file and its copy ($copy) whole"
  else
    echo "FAIL killed after ${delay} s: $why"
    cat "$dir/checked"
    failures=$((failures + 1))
  fi
}
round=0
for delay in 0.05 0.15 0.3 0.45 0.6 0.8 1.0 1.3; do
  round=$((round + 1))
  killed_while_saving "$round" "$delay"
done

if [ $failures -gt 0 ]; then echo "$failures failed"; exit 1; fi
echo "all passed"
