#!/usr/bin/env bash
# The module exports exactly the entries of its definition file, and nothing else.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 MODULE DEF_FILE" >&2; exit 2; }
module=$1
def=$2
expected=$(sed -n '/^EXPORTS/,$p' "$def" | sed 's/;.*//' | awk 'NF >= 2 && $2 ~ /^@/ {print $1}' | sort)
actual=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort)
if [ "$expected" != "$actual" ]; then
  echo "exports of $module differ from $def:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
[ "$(wc -l <<<"$actual")" -eq 7 ] || { echo "expected seven exports"; exit 1; }
echo "$module exports exactly: $(tr '\n' ' ' <<<"$actual")"
