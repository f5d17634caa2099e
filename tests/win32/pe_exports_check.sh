#!/usr/bin/env bash
# pe_exports_check.sh OBJDUMP DLL TABLE: the DLL is a 32-bit Windows DLL
# whose export table holds exactly the entries of the table
# (tests/addin/exports.table), each by its plain name at its ordinal.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 OBJDUMP DLL TABLE" >&2; exit 2; }
objdump=$1
dll=$2
table=$3
[ -s "$dll" ] || { echo "$dll: missing or empty" >&2; exit 2; }

headers=$("$objdump" -p "$dll")
grep -q 'file format pei-i386' <<<"$headers" || { echo "$dll is no 32-bit PE file"; exit 1; }
grep -qE '^[[:space:]]+DLL$' <<<"$headers" || { echo "$dll is no DLL"; exit 1; }

expected=$(awk '!/^#/ && NF == 2 {print $1, $2}' "$table" | sort)
# The name table lists each name with its ordinal less the table's base.
actual=$(awk '
  /Export Address Table -- Ordinal Base/ {base = $NF}
  /^\[Ordinal\/Name Pointer\] Table/ {names = 1; next}
  names && /^[[:space:]]*$/ {names = 0}
  names && match($0, /\[ *[0-9]+\]/) {
    index_text = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", index_text)
    print $NF, index_text + base
  }' <<<"$headers" | sort)
[ -n "$expected" ] || { echo "$table lists no exports"; exit 2; }
if [ "$expected" != "$actual" ]; then
  echo "exports of $dll differ from $table (name ordinal):"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "$dll exports exactly: $(tr '\n' ' ' <<<"$actual")"
