#!/usr/bin/env bash
# exports_check.sh MODULE TABLE: the module exports exactly the names of the
# table (tests/addin/exports.table), and nothing else. An ELF module has no
# ordinals; the Windows build's check holds those.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 MODULE TABLE" >&2; exit 2; }
module=$1
table=$2
expected=$(awk '!/^#/ && NF == 2 {print $1}' "$table" | sort)
[ -n "$expected" ] || { echo "$table lists no exports" >&2; exit 2; }
actual=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort)
if [ "$expected" != "$actual" ]; then
  echo "exports of $module differ from $table:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "$module exports exactly: $(tr '\n' ' ' <<<"$actual")"
