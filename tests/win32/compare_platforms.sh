#!/usr/bin/env bash
# compare_platforms.sh SHEETHOST LAUNCHER OUT_DIR SCRIPT...: runs every
# script on both platforms, sheethost on our stand-ins and sheethost.exe
# under Wine (through LAUNCHER, tools/sheethost-wine), each with a Windows
# directory of its own, and holds their output, error output, exit code
# and the settings file left behind against each other: byte for byte,
# shown through od -c so that CR, LF and ^Z are seen. A file NAME.ini
# beside NAME.script is put in both Windows directories as KORVI5.INI
# before the run; without one the run starts with none. Before comparing,
# the inherent differences of docs/platform-differences.md are named
# alike on both sides: the module's path (in the host's calls and as the
# Add-ins menu's item), the main window's handle and the message box's
# icon control's id.
# Each run's files stay in OUT_DIR. Fails when any script differs.
set -uo pipefail
[ $# -ge 4 ] || { echo "usage: $0 SHEETHOST LAUNCHER OUT_DIR SCRIPT..." >&2; exit 2; }
sheethost=$1
launcher=$2
out=$3
shift 3
rm -rf "$out"
mkdir -p "$out"

normalise() {
  sed -E -e 's/Str\("[^"]*tavixl\.xll"\)/Str("<module>")/g' \
    -e 's/^xlGetHwnd\(\) -> Int\(-?[0-9]+\)/xlGetHwnd() -> Int(<window>)/' \
    -e 's/^-?[0-9]+ icon /<icon> icon /' \
    -e 's/^item "[^"]*tavixl\.xll"/item "<module>"/' "$1"
}

# Runs one side: run NAME SIDE SEED COMMAND..., SEED the settings file to
# start with (none when no such file exists).
run() {
  local name=$1 side=$2 seed=$3
  shift 3
  local base="$out/$name.$side"
  mkdir -p "$base.windows"
  if [ -f "$seed" ]; then cp -- "$seed" "$base.windows/KORVI5.INI"; fi
  "$@" --windows-dir "$base.windows" >"$base.out" 2>"$base.err"
  echo "$?" >"$base.code"
  {
    echo "exit $(cat "$base.code")"
    echo "--- output"
    normalise "$base.out"
    echo "--- errors"
    normalise "$base.err"
    echo "--- settings file"
    if [ -f "$base.windows/KORVI5.INI" ]; then od -c "$base.windows/KORVI5.INI"; else echo "(none)"; fi
  } >"$base.all"
}

ran=0
same=0
different=()
for script in "$@"; do
  name=$(basename "$(dirname "$script")")_$(basename "$script" .script)
  seed=${script%.script}.ini
  run "$name" linux "$seed" "$sheethost" --script "$script"
  run "$name" wine "$seed" "$launcher" --script "$script"
  ran=$((ran + 1))
  if cmp -s "$out/$name.linux.all" "$out/$name.wine.all"; then
    same=$((same + 1))
    echo "same on both platforms: $script"
  else
    different+=("$script")
    echo "DIFFERENT: $script (stand-ins left, Wine right)"
    diff "$out/$name.linux.all" "$out/$name.wine.all" | sed 's/^/    /'
  fi
done
echo "$ran scripts ran on both platforms: $same with identical results, ${#different[@]} different"
[ ${#different[@]} -eq 0 ]
