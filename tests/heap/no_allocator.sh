#!/usr/bin/env bash
# Fails when any of the given object files or archives refers to a heap
# allocator: the C allocation functions, operator new and delete in every
# form, or the allocation of a thrown exception. NM names the nm to use
# (default nm) and AR the ar; SYMBOL_PREFIX is what the object format puts
# before every C name (an underscore on 32-bit Windows; nothing on Linux).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 OBJECT_OR_ARCHIVE..." >&2; exit 2; }
nm=${NM:-nm}
ar=${AR:-ar}
prefix=${SYMBOL_PREFIX:-}

pattern='^'"$prefix"'(malloc|calloc|realloc|reallocarray|free|cfree|strdup|strndup|aligned_alloc|posix_memalign|memalign|valloc|pvalloc|__cxa_allocate_exception|_Znw.*|_Zna.*|_Zdl.*|_Zda.*)$'
checked=0
found=0
for file in "$@"; do
  [ -s "$file" ] || { echo "$file: missing or empty" >&2; exit 2; }
  if [[ "$file" == *.a ]] && [ -z "$("$ar" t "$file")" ]; then
    echo "$file: archive holds no objects" >&2
    exit 2
  fi
  symbols=$("$nm" -u -P "$file" | awk '{print $1}')
  checked=$((checked + 1))
  if hits=$(grep -E "$pattern" <<<"$symbols"); then
    echo "$file refers to a heap allocator: $(tr '\n' ' ' <<<"$hits")"
    found=1
  fi
done
[ "$found" -eq 0 ] || exit 1
echo "no allocator in $checked file(s)"
