#!/usr/bin/env bash
# Binary workbooks against .xlsx of the same data: `dodedir load` on data.xls,
# data.xlsb and data.xlsx, and the Python peers; best of three runs each, in
# CPU seconds (user + system), which a loaded machine disturbs less than wall time.
#   bench/binary/run_binary.sh [CORPUS_DIR] [BUILD_DIR]
# CORPUS_DIR (default /tmp/dodedir-binary-corpus) is made by gen_binary_corpus.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
corpus="${1:-/tmp/dodedir-binary-corpus}"
build="${2:-$root/build}"
[ -f "$corpus/data.xls" ] || "$here/gen_binary_corpus.sh" "$corpus"

timing=$(mktemp)
trap 'rm -f "$timing"' EXIT
best() {  # least CPU time (user + system) in seconds of three runs
  local b=""
  for _ in 1 2 3; do
    local t
    /usr/bin/time -o "$timing" -f '%U %S' "$@" > /dev/null 2> /dev/null
    t=$(tail -1 "$timing" | awk '{ printf "%.2f", $1 + $2 }')
    if [ -z "$b" ] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b="$t"; fi
  done
  echo "$b"
}

xlsx=$(best "$build/bin/dodedir" load "$corpus/data.xlsx")
printf '%-22s %8s\n' "tool" "cpu s"
printf '%-22s %8s\n' "dodedir load .xlsx" "$xlsx"
for kind in xls xlsb; do
  t=$(best "$build/bin/dodedir" load "$corpus/data.$kind")
  printf '%-22s %8s   %.1fx faster than .xlsx\n' "dodedir load .$kind" "$t" "$(awk -v a="$xlsx" -v b="$t" 'BEGIN { print a / b }')"
done
pandas=$(best /usr/bin/python3 "$here/peer_read.py" "$corpus/data.xlsx")
printf '%-22s %8s\n' "pandas .xlsx" "$pandas"
if /usr/bin/python3 -c 'import xlrd' 2>/dev/null; then
  x=$(best /usr/bin/python3 "$here/peer_read.py" "$corpus/data.xls")
  printf '%-22s %8s\n' "xlrd .xls" "$x"
fi
