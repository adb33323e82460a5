#!/usr/bin/env bash
# Checks that libkelbrin.so exports every name in tools/kelbrin-exports.txt
# (one demangled name or prefix per line, as `nm -DC` shows it).
set -euo pipefail
lib=$1
list=$(dirname "$0")/kelbrin-exports.txt
symbols=$(nm -DC --defined-only "$lib")
missing=0
while IFS= read -r name; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  grep -qF -- "$name" <<<"$symbols" || { echo "not exported: $name"; missing=1; }
done <"$list"
[ $missing -eq 0 ] && echo "exports: ok"
exit $missing
