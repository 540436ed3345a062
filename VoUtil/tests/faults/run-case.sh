# Shared by the notes-save scripts: runs NotesSaveDriver.exe on a case's steps and compares
# what it prints with what the case expects. Needs runner, driver and work set, and counts
# failed cases in failures.
failures=0

win() { local p="$1"; echo "Z:${p//\//\\}"; }

# Runs the driver on a case's steps, each a line "COMMAND -> RESULT" (NOTES stands for the
# notes file's Windows path and DIR for the case's folder; a failed save's result may be
# written "failed", which any failure code answers): the commands go to the driver, the
# results are what it must print. When the driver signals NAME, ACTION is run and
# "NAME.done" signalled back.
# Usage: run_case CASE NOTES-PATH STEPS [NAME ACTION]...
run_case() {
  local name="$1" notes="$2" steps="$3"
  shift 3
  local dir="$work/$name" notes_win dir_win
  notes_win=$(win "$notes" | sed 's/\\/\\\\/g')
  dir_win=$(win "$dir" | sed 's/\\/\\\\/g')
  mkdir -p "$dir"
  sed '/^$/d' <<< "$steps" > "$dir/expected"
  sed -E 's/ -> .*$//' "$dir/expected" | sed "s|NOTES|$notes_win|g; s|DIR|$dir_win|g" > "$dir/commands"
  "$runner" "$driver" "$(win "$dir/commands")" > "$dir/out" 2>&1 &
  local pid=$! why=""
  while [ $# -ge 2 ]; do
    local point="$1" action="$2"
    shift 2
    for _ in $(seq 1 600); do [ -e "$dir/$point" ] || ! kill -0 $pid 2>/dev/null && break; sleep 0.1; done
    if [ ! -e "$dir/$point" ]; then why="the driver never reached $point"; break; fi
    (cd "$dir" && eval "$action") || why="${why:+$why; }$point: '$action' failed"
    touch "$dir/$point.done"
  done
  wait $pid
  tr -d '\r' < "$dir/out" | sed "s|$notes_win|NOTES|g; s|$dir_win|DIR|g" |
    awk 'NR == FNR { want[FNR] = $0; next }
         want[FNR] ~ / -> failed$/ && $0 ~ / -> 0x8[0-9A-F]+$/ { sub(/0x8[0-9A-F]+$/, "failed") }
         { print }' "$dir/expected" - > "$dir/seen"
  diff -u "$dir/expected" "$dir/seen" > "$dir/diff" || why="${why:+$why; }not as expected"
  if [ -z "$why" ]; then
    echo "ok   $name"
    tr -d '\r' < "$dir/out" | grep -E ' -> 0x8' | sed 's/^/       failed: /' | sort -u
  else
    echo "FAIL $name${why:+: $why}"
    cat "$dir/diff"
    echo "driver output:"
    cat "$dir/out"
    failures=$((failures + 1))
  fi
}
