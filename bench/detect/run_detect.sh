#!/usr/bin/env bash
# Detection benchmark: `dodedir detect --json` on generated statements of
# 1,000 / 10,000 / 100,000 rows x 30 columns and on 50 stacked sections, then
# the in-process split between loading and detection.
#   bench/detect/run_detect.sh [CORPUS_DIR] [BUILD_DIR]
# CORPUS_DIR defaults to /tmp/dodedir-detect-corpus (made when missing);
# BUILD_DIR defaults to build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
corpus="${1:-/tmp/dodedir-detect-corpus}"
build="${2:-$root/build}"

if [ ! -f "$corpus/stacked_50.xlsx" ]; then
  echo "generating the corpus in $corpus" >&2
  "$build/bin/make_statements" "$corpus"
fi

if command -v hyperfine > /dev/null && [ -x "$build/bin/dodedir" ]; then
  hyperfine --warmup 1 --runs 5 -N --export-markdown "$corpus/detect_cli.md" \
    -n 1000 "$build/bin/dodedir detect $corpus/statement_1000.xlsx --json" \
    -n 10000 "$build/bin/dodedir detect $corpus/statement_10000.xlsx --json" \
    -n 100000 "$build/bin/dodedir detect $corpus/statement_100000.xlsx --json" \
    -n stacked "$build/bin/dodedir detect $corpus/stacked_50.xlsx --json" > /dev/null
  cat "$corpus/detect_cli.md"
fi
"$build/bin/detect_bench" "$corpus"
