#!/usr/bin/env bash
# Makes the corpus of the binary workbook benchmark: the same data as .xlsx
# (openpyxl), .xls (LibreOffice) and .xlsb (SheetJS), ROWS rows x 12 columns of
# mixed numbers, texts and dates (at most 65,535 rows: the .xls limit).
#   gen_binary_corpus.sh OUT_DIR [ROWS]
# LibreOffice (libreoffice-calc-nogui) and SheetJS (npm install xlsx in
# SHEETJS_DIR, default /tmp/sheetjs) are needed for this step only.
set -euo pipefail
out="$1"
rows="${2:-60000}"
sheetjs="${SHEETJS_DIR:-/tmp/sheetjs}"
mkdir -p "$out"
/usr/bin/python3 - "$out/data.xlsx" "$rows" <<'PY'
import datetime, random, sys
from openpyxl import Workbook
rng = random.Random(7)
wb = Workbook(write_only=True)
ws = wb.create_sheet("Data")
ws.append(["col %d" % c for c in range(12)])
for r in range(int(sys.argv[2])):
    row = []
    for c in range(12):
        k = c % 6
        row.append(r if k == 0 else round(rng.uniform(-1e6, 1e6), 2) if k == 1 else
                   "item %d %s" % (rng.randrange(5000), rng.choice(["north", "south", "\u5317\u4eac"])) if k == 2 else
                   datetime.datetime(2015, 1, 1) + datetime.timedelta(minutes=rng.randrange(5_000_000)) if k == 3 else
                   rng.random() if k == 4 else rng.choice(["yes", "no", ""]))
    ws.append(row)
wb.save(sys.argv[1])
PY
soffice --headless --convert-to xls --outdir "$out" "$out/data.xlsx" >/dev/null
node -e '
  const XLSX = require(process.argv[1]);
  XLSX.writeFile(XLSX.readFile(process.argv[2]), process.argv[3], {bookType: "xlsb", compression: true});
' "$sheetjs/node_modules/xlsx" "$out/data.xlsx" "$out/data.xlsb"
ls -l "$out"
