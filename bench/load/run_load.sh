#!/usr/bin/env bash
# Loading benchmark: `dodedir load` against pandas read_excel on the same
# workbooks, and our reader against the time to merely inflate the sheet parts.
#   bench/load/run_load.sh [CORPUS_DIR] [BUILD_DIR]
# CORPUS_DIR defaults to /tmp/dodedir-load-corpus (made by gen_corpus.py when
# missing); BUILD_DIR defaults to build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
corpus="${1:-/tmp/dodedir-load-corpus}"
build="${2:-$root/build}"

if [ ! -d "$corpus/many" ] || [ ! -d "$corpus/big" ]; then
  echo "generating the corpus in $corpus (a few minutes)" >&2
  /usr/bin/python3 "$here/gen_corpus.py" "$corpus"
fi

# Wall seconds and peak resident memory (MB) of a command, its output discarded.
measure() {
  local out
  out=$( { /usr/bin/time -f '%e %M' "$@" > /dev/null 2> /dev/null; } 2>&1 | tail -1)
  echo "$out" | awk '{printf "%s %.0f", $1, $2 / 1024}'
}

printf '%-6s %-28s %10s %10s\n' corpus tool seconds peak_MB
for set in many big; do
  dir="$corpus/$set"
  read -r peer_s peer_mb <<< "$(measure /usr/bin/python3 "$here/peer_pandas_load.py" "$dir")"
  printf '%-6s %-28s %10s %10s\n' "$set" "pandas read_excel" "$peer_s" "$peer_mb"
  if [ -x "$build/bin/dodedir" ]; then
    read -r our_s our_mb <<< "$(measure "$build/bin/dodedir" load "$dir")"
    printf '%-6s %-28s %10s %10s\n' "$set" "dodedir load" "$our_s" "$our_mb"
    awk -v p="$peer_s" -v o="$our_s" -v pm="$peer_mb" -v om="$our_mb" \
      'BEGIN { printf "%-6s speed-up %.1fx, memory %.2f of pandas\n", "", p / o, om / pm }'
  fi
  if [ -x "$build/bin/xlsx_load_bench" ]; then
    echo "$set: $("$build/bin/xlsx_load_bench" "$dir" | tr '\n' ' ')"
  fi
done
