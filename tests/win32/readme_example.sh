#!/usr/bin/env bash
# readme_example.sh README LAUNCHER: the README's script example, run by
# the launcher (tools/sheethost-wine) into a Windows directory of its own,
# prints the zoom's host call and the settings line, and the settings file
# is in that directory, as the platform's profile API wrote it.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 README LAUNCHER" >&2; exit 2; }
readme=$1
launcher=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The indented block after "runs without a browser, one line at a time:".
awk '/runs without a browser, one line at a time:/ {inside = 1; next}
     inside && /^    / {sub(/^    /, ""); print; found = 1; next}
     inside && found && !/^    / {exit}' "$readme" >"$work/example.script"
[ -s "$work/example.script" ] || { echo "no script example in $readme"; exit 1; }

"$launcher" --script "$work/example.script" --windows-dir "$work/windows" >"$work/out"
cat "$work/out"
settings_line='KORVI5ExcelVistel=10,400,0,0,0,0,0,0,0,0,0,0,0'
grep -qxF 'xlcZoom(Int(150)) -> Bool(TRUE) = 0' "$work/out" || { echo "no zoom call"; exit 1; }
# The settings file is printed as it is, with its CR LF line ends.
tr -d '\r' <"$work/out" | grep -qxF "$settings_line" || { echo "no settings line printed"; exit 1; }
printf '[KORVI5ExcelVistel]\r\n%s\r\n' "$settings_line" | cmp - "$work/windows/KORVI5.INI" ||
  { echo "the settings file in the Windows directory is not the one line"; exit 1; }
echo "the README's example printed the zoom and the settings line"
