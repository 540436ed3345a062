#!/usr/bin/env bash
# Tells whether this machine runs a build's Windows programs through its Wine loader;
# setup.sh, test.sh and the build's configuration all ask here, so they agree.
# Usage: scripts/wine-loader.sh [--describe] ARCH [LOADER]
#   ARCH i686 or x86_64; LOADER the loader to try (default VERSILO_WINE32_LOADER or
#   /usr/lib/wine/wine for i686, VERSILO_WINE64_LOADER or /usr/lib/wine/wine64 for x86_64).
# Exit 0 when a Windows program of the build's width starts and ends through the loader here;
# stdout is then empty, or with --describe one line that says how the kernel runs them.
# Exit 1 when none does, with the reason on stderr; exit 2 for an unknown ARCH.
#
# A loader that answers --version has started no Windows program: a real start execs the
# loader again through the kernel and brings up Wine's server and PE loader. So the check
# runs Wine's own cmd.exe ("cmd /c exit 37") in a scratch prefix and wants 37 back. Wine
# starts every further process (its services, a program a test starts) the same way, as the
# Wine runner starts the loader, so one real start speaks for them. The
# prefix is made in bootstrap mode, in which Wine loads its builtin DLLs without the files
# wineboot would copy into the prefix, and with its automatic update disabled, so no
# wineboot runs: a start takes a fraction of a second instead of several. The scratch
# prefix's server and everything it runs are ended and the prefix removed before the
# answer. VERSILO_WINE_PROBE_TIMEOUT (seconds, default 30) bounds a start that hangs.
set -u
describe=0
if [ "${1:-}" = --describe ]; then describe=1; shift; fi
arch="${1:-}"
case "$arch" in
  i686) loader="${2:-${VERSILO_WINE32_LOADER:-/usr/lib/wine/wine}}" winearch=win32 ;;
  x86_64) loader="${2:-${VERSILO_WINE64_LOADER:-/usr/lib/wine/wine64}}" winearch=win64 ;;
  *) echo "wine-loader.sh: unknown architecture '$arch' (i686 or x86_64)" >&2; exit 2 ;;
esac
limit="${VERSILO_WINE_PROBE_TIMEOUT:-30}"

# The name of the binfmt_misc handler that runs 32-bit x86 programs, when one is registered.
i386_handler() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    [ -f "$entry" ] || continue
    grep -qx enabled "$entry" 2>/dev/null || continue
    if grep -q '^interpreter .*qemu-i386' "$entry" 2>/dev/null; then
      basename "$entry"
      return 0
    fi
  done
  return 1
}

fail() {
  echo "its Wine loader does not run here: $1" >&2
  exit 1
}

# A loader the kernel cannot run at all fails here at once, with the kernel's word for it.
if ! out=$("$loader" --version 2>&1 < /dev/null); then
  fail "$loader --version: $(echo "$out" | tail -n 1)"
fi

scratch=$(mktemp -d) || fail "no scratch folder for a test prefix"
prefix="$scratch/prefix"
mkdir -p "$prefix"
echo disable > "$prefix/.update-timestamp"
# Ends the scratch prefix's server and every process it still runs (SIGINT is the server's
# forced shutdown) and waits until it is gone; then removes the prefix and the server's
# folder, which Debian's Wine makes under TMPDIR and names in the prefix's "wineserver" file.
cleanup() {
  WINEPREFIX="$prefix" wineserver -k2 > /dev/null 2>&1
  WINEPREFIX="$prefix" timeout 10 wineserver -w > /dev/null 2>&1 ||
    WINEPREFIX="$prefix" wineserver -k > /dev/null 2>&1
  local server_dir
  server_dir=$(cat "$prefix/wineserver" 2>/dev/null)
  if [[ "$server_dir" =~ ^wine-[A-Za-z0-9]{6}$ ]]; then rm -rf "${TMPDIR:-/tmp}/$server_dir"; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Output goes to a file: Wine's helper processes inherit it and may outlive the program, and a
# pipe would be held open until they end.
(cd "$scratch" && exec env -u DISPLAY WINEPREFIX="$prefix" WINEARCH=$winearch WINEBOOTSTRAPMODE=1 \
   WINEDEBUG=-all timeout -k 5 "$limit" "$loader" 'C:\windows\system32\cmd.exe' /c exit 37 \
   > "$scratch/out" 2>&1 < /dev/null)
rc=$?
if [ $rc -ne 37 ]; then
  case $rc in
    124|137) what="did not end within $limit s" ;;
    *) what="ended with exit status $rc instead of 37" ;;
  esac
  last=$(grep -v '^[[:space:]]*$' "$scratch/out" | tail -n 1)
  fail "$loader cmd /c exit 37 (a $winearch program) $what${last:+: $last}"
fi

if [ $describe -eq 1 ]; then
  if [ "$arch" = i686 ] && handler=$(i386_handler); then
    echo "the kernel runs them through qemu-i386, registered as their handler ($handler)"
  else
    echo "the kernel runs them itself"
  fi
fi
exit 0
