#!/usr/bin/env bash
# Times `dodedir hmerge` (detect, build tables, merge, write) on generated
# statements and prints wall time and peak memory per case.
#
#   bench/hmerge/run_bench.sh [DODEDIR] [WORK_DIR]
#
# many:  50 statements of 300 rows (union of labels), .xlsx and .csv out,
#        and .xlsx grouped by period.
# large: 5 statements of 20,000 rows, .xlsx and .csv out.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe="${1:-$here/../../build/bin/dodedir}"
work="${2:-/tmp/dodedir-bench-hmerge}"
py=/usr/bin/python3
mkdir -p "$work"

corpus() {  # corpus NAME COUNT ROWS
  local dir="$work/$1"
  if [ ! -f "$dir/.done" ]; then
    echo "generating $1 ..." >&2
    "$py" "$here/make_statements.py" "$dir" --count "$2" --rows "$3"
    touch "$dir/.done"
  fi
  echo "$dir"
}

measure() {  # measure LABEL COMMAND...
  local label="$1"; shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > /dev/null 2> "$work/$label.log"
  read -r s kb < "$work/time.txt"
  printf '%-28s %7.2f s %6d MB   %s\n' "$label" "$s" "$((kb / 1024))" "$(tail -n 1 "$work/$label.log")"
}

many="$(corpus many 50 300)"
large="$(corpus large 5 20000)"
measure "50 x 300 rows -> xlsx" "$exe" hmerge "$many"/*.xlsx -o "$work/many.xlsx"
measure "50 x 300 rows -> csv" "$exe" hmerge "$many"/*.xlsx -o "$work/many.csv"
measure "50 x 300 rows by period" "$exe" hmerge "$many"/*.xlsx --group-by-period -o "$work/many-period.xlsx"
measure "5 x 20,000 rows -> xlsx" "$exe" hmerge "$large"/*.xlsx -o "$work/large.xlsx"
measure "5 x 20,000 rows -> csv" "$exe" hmerge "$large"/*.xlsx -o "$work/large.csv"
