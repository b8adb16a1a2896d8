#!/usr/bin/env bash
# Runs `dodedir vmerge` and the pandas + openpyxl peer side by side on the
# generated corpora, checks that both write the same rows, and prints wall
# time and peak memory of each with their ratios.
#
#   bench/vertical/run_bench.sh [DODEDIR] [WORK_DIR] [standard|large|all]
#
# standard: 40 workbooks x 3 tables x 1,500 rows x 12 columns, CSV and .xlsx out.
# large:    40 workbooks x 3 tables x 10,000 rows (1,200,000 rows), CSV out.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe="${1:-$here/../../build/bin/dodedir}"
work="${2:-/tmp/dodedir-bench-vertical}"
which="${3:-standard}"
py=/usr/bin/python3
mkdir -p "$work"

measure() {  # measure NAME OUTPUT COMMAND... -> prints "seconds kilobytes"
  local name="$1"; shift
  /usr/bin/time -f "%e %M" -o "$work/$name.time" "$@" > /dev/null 2> "$work/$name.log"
  cat "$work/$name.time"
}

run_case() {  # run_case CORPUS ROWS EXT
  local corpus="$1" rows="$2" ext="$3"
  local dir="$work/$corpus"
  if [ ! -f "$dir/.done" ]; then
    echo "generating $corpus ..."
    "$py" "$here/make_corpus.py" "$dir" --workbooks 40 --tables 3 --rows "$rows" --cols 12
    touch "$dir/.done"
  fi
  read -r ours_s ours_kb < <(measure "ours-$corpus-$ext" "$exe" vmerge "$dir" --key Date --upper 1 -o "$work/ours-$corpus.$ext")
  read -r peer_s peer_kb < <(measure "peer-$corpus-$ext" "$py" "$here/peer_vmerge.py" "$dir" --key Date --upper 1 -o "$work/peer-$corpus.$ext")
  local same="n/a"
  if [ "$ext" = csv ]; then
    if cmp -s "$work/ours-$corpus.csv" "$work/peer-$corpus.csv"; then same="identical bytes"
    elif diff <(sort "$work/ours-$corpus.csv") <(sort "$work/peer-$corpus.csv") > /dev/null; then same="same rows, other order"
    else same="DIFFERENT"; fi
  fi
  local phases
  phases="$(grep '^time:' "$work/ours-$corpus-$ext.log" || true)"
  printf '%-9s %-4s  dodedir %7.2f s %7.0f MB | peer %7.2f s %7.0f MB | %5.1fx faster, %4.1fx less memory | %s\n' \
    "$corpus" "$ext" "$ours_s" "$((ours_kb / 1024))" "$peer_s" "$((peer_kb / 1024))" \
    "$(awk "BEGIN{print $peer_s / $ours_s}")" "$(awk "BEGIN{print $peer_kb / $ours_kb}")" "$same"
  echo "          dodedir $phases"
}

if [ "$which" = standard ] || [ "$which" = all ]; then
  run_case standard 1500 csv
  run_case standard 1500 xlsx
fi
if [ "$which" = large ] || [ "$which" = all ]; then
  run_case large 10000 csv
fi
