#!/usr/bin/python3
"""Generates the workbook corpora of the loading benchmark.

  gen_corpus.py OUT_DIR [--small]

OUT_DIR/many/: 200 workbooks x 2 sheets x 2,000 rows x 12 columns of mixed
numbers, texts and dates; OUT_DIR/big/: one workbook of 500,000 rows x 20
columns. --small makes each a tenth of that for a quick run. The values are
random but seeded, so two runs give the same files.
"""
import datetime
import os
import random
import sys

from openpyxl import Workbook


def cell(rng, col, row):
    kind = col % 6
    if kind == 0:
        return row
    if kind == 1:
        return round(rng.uniform(-1e6, 1e6), 2)
    if kind == 2:
        return "item %d %s" % (rng.randrange(5000), rng.choice(["north", "south", "east", "west"]))
    if kind == 3:
        return datetime.datetime(2015, 1, 1) + datetime.timedelta(minutes=rng.randrange(5_000_000))
    if kind == 4:
        return rng.random()
    return rng.choice(["yes", "no", "n/a", "\u5317\u4eac", "\u4e0a\u6d77", ""])


def write_book(path, sheets, rows, cols, rng):
    wb = Workbook(write_only=True)
    for s in range(sheets):
        ws = wb.create_sheet("Sheet%d" % (s + 1))
        ws.append(["col %d" % c for c in range(cols)])
        for r in range(rows):
            ws.append([cell(rng, c, r) for c in range(cols)])
    wb.save(path)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    scale = 10 if "--small" in sys.argv else 1
    rng = random.Random(20240601)
    many = os.path.join(out, "many")
    os.makedirs(many, exist_ok=True)
    for i in range(200 // scale):
        write_book(os.path.join(many, "book%03d.xlsx" % i), 2, 2000, 12, rng)
    big = os.path.join(out, "big")
    os.makedirs(big, exist_ok=True)
    write_book(os.path.join(big, "big.xlsx"), 1, 500_000 // scale, 20, rng)


if __name__ == "__main__":
    main()
