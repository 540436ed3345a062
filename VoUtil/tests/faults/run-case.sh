# Shared by the notes-save scripts: runs NotesSaveDriver.exe on a case's steps and compares
# what it prints with what the case expects. Needs runner, driver and work set, and counts
# failed cases in failures.
failures=0

win() { local p="$1"; echo "Z:${p//\//\\}"; }

# Runs the driver on a case's steps, each a line "COMMAND -> RESULT" (NOTES stands for the
# notes file's Windows path and DIR for the case's folder; a result may be written "failed",
# which any failure code answers, or "succeeded", which any success code answers; a last
# step's result "killed" means the driver is killed during it and prints nothing for it):
# the commands go to the driver, the results are what it must print. When the driver
# signals NAME, ACTION is run and "NAME.done" signalled back.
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
    # In this shell, not a subshell: an action may start a watcher that outlives it.
    local here="$PWD"
    { cd "$dir" && eval "$action"; } || why="${why:+$why; }$point: '$action' failed"
    cd "$here" || return 1
    touch "$dir/$point.done"
  done
  wait $pid 2>/dev/null
  end_watchers
  tr -d '\r' < "$dir/out" | grep -v 'wine-run' | sed "s|$notes_win|NOTES|g; s|$dir_win|DIR|g" |
    awk 'NR == FNR { want[FNR] = $0; n = FNR; next }
         want[FNR] ~ / -> failed$/ && $0 ~ / -> 0x8[0-9A-F]+$/ { sub(/0x8[0-9A-F]+$/, "failed") }
         want[FNR] ~ / -> succeeded$/ && $0 ~ / -> 0x0[0-9A-F]+$/ { sub(/0x0[0-9A-F]+$/, "succeeded") }
         { print; seen = FNR }
         END { if (seen == n - 1 && want[n] ~ / -> killed$/) print want[n] }' "$dir/expected" - > "$dir/seen"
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

# From a case's action (it needs run_case's pid): watches PATH with inotifywait until EVENT
# happens to it (for a folder, to a file whose name matches the regular expression
# PATTERN), then kills the driver at once ("kill"), or stops it, runs ACTION and lets it go
# on. Returns once the watch is set; end_watchers ends watchers that never fired, each
# inotifywait by the id recorded when it started.
watchers=() watch_ids=()
watch_then() {
  local event="$1" path="$2" pattern="$3" action="$4" program ready idfile
  program=$(pgrep -P "$pid" | head -n 1)
  program="${program:-$pid}"
  ready=$(mktemp)
  idfile=$(mktemp)
  (
    if [ -n "$pattern" ]; then
      inotifywait -e "$event" --include "$pattern" "$path" > /dev/null 2> "$ready" &
    else
      inotifywait -e "$event" "$path" > /dev/null 2> "$ready" &
    fi
    echo $! > "$idfile"
    wait $! || exit 1
    if [ "$action" = kill ]; then
      kill -KILL "$program"
    else
      kill -STOP "$program"
      eval "$action"
      kill -CONT "$program"
    fi
  ) &
  watchers+=($!)
  watch_ids+=("$idfile")
  for _ in $(seq 1 100); do [ -s "$idfile" ] && grep -q 'Watches established' "$ready" && break; sleep 0.1; done
  grep -q 'Watches established' "$ready"
  local rc=$?
  rm -f "$ready"
  return $rc
}
end_watchers() {
  local i id
  for i in "${!watchers[@]}"; do
    # The inotifywait only while it is still that watcher's child: an id that ended may
    # have been taken by another process since.
    id=$(cat "${watch_ids[$i]}" 2>/dev/null)
    # The watcher then ends by itself, having reaped it.
    if [ -n "$id" ] && [ "$(ps -o ppid= -p "$id" 2>/dev/null | tr -d ' ')" = "${watchers[$i]}" ]; then
      kill "$id" 2>/dev/null
    elif [ -z "$id" ]; then
      kill "${watchers[$i]}" 2>/dev/null
    fi
    wait "${watchers[$i]}" 2>/dev/null
    rm -f "${watch_ids[$i]}"
  done
  watchers=() watch_ids=()
}
