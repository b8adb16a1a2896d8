#!/usr/bin/python3
"""Reads an .xlsx twin of a binary fixture with openpyxl (cached formula
results) and prints every worksheet as JSON, cell by cell, the way the .xls or
.xlsb reader should see the same data:

  ["s", text] | ["i", integer] | ["r", real] | ["b", 0 or 1] | ["err"] (error cell)
  ["dt", "YYYY-MM-DD HH:MM:SS[.ffffff]"] | ["t", "HH:MM:SS[.ffffff]"] (xls only)
  ["serial", number] (xlsb only: a date cell as its serial number)

Empty cells are ["s", ""]; the grid reaches the last row and column holding a value.
Usage: read_twin.py TWIN.xlsx xls|xlsb
"""
import datetime as dt
import json
import sys

from openpyxl import load_workbook
from openpyxl.utils.datetime import to_excel


def number(x):
    if isinstance(x, float) and x.is_integer() and abs(x) < 2 ** 63:
        return ["i", int(x)]
    return ["i", x] if isinstance(x, int) else ["r", x]


def time_text(t):
    return t.isoformat() if t.microsecond else t.strftime("%H:%M:%S")


def convert(cell, mode, epoch):
    v = cell.value
    if cell.data_type == "e":
        return ["err"]
    if v is None:
        return ["s", ""]
    if isinstance(v, bool):
        return ["b", int(v)]
    if isinstance(v, (int, float)):
        return number(v)
    if isinstance(v, str):
        return ["s", v]
    if isinstance(v, dt.timedelta):  # elapsed-time formats such as [h]:mm:ss
        v = (dt.datetime.min + v).time() if v < dt.timedelta(days=1) else dt.datetime(1899, 12, 30) + v
    if mode == "xlsb":
        return ["serial", to_excel(v, epoch)]
    if isinstance(v, dt.datetime):
        return ["dt", str(v)]
    if isinstance(v, dt.date):
        return ["dt", str(v) + " 00:00:00"]
    if isinstance(v, dt.time):
        return ["t", time_text(v)]
    raise ValueError(f"unexpected value {v!r} in {cell.coordinate}")


def main(path, mode):
    wb = load_workbook(path, data_only=True)
    sheets = []
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for cell in row:
                cells[(cell.row - 1, cell.column - 1)] = convert(cell, mode, wb.epoch)
        filled = [k for k, v in cells.items() if v != ["s", ""]]
        height = max((r for r, _ in filled), default=-1) + 1
        width = max((c for _, c in filled), default=-1) + 1
        rows = [[cells.get((r, c), ["s", ""]) for c in range(width)] for r in range(height)]
        sheets.append({"name": ws.title, "rows": rows})
    json.dump(sheets, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
