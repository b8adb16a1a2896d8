#!/usr/bin/python3
"""Generates the vertical merge benchmark corpus: workbooks whose sheets hold
several tables, each under a two-row header whose lower row carries the
keyword "Date" (so U = 1, L = 0).

    make_corpus.py OUT_DIR [--workbooks 40] [--tables 3] [--rows 1500] [--cols 12] [--seed 1]
"""
import argparse
import datetime
import os
import random

import openpyxl

UPPER = ["Region", None, "Sales", None, None, "Cost", None, None, "Notes", None, None, None]
LOWER = ["Date", "City", "Q1", "Q2", "Q3", "Fixed", "Variable", "Total", "Memo", "Code", "Flag", "Ratio"]
CITIES = ["Oslo", "Lyon", "Porto", "Graz", "Turku", "Ghent", "Cork", "Split"]


def header_rows(cols):
    upper = [UPPER[c % len(UPPER)] if c < len(UPPER) else None for c in range(cols)]
    lower = [LOWER[c] if c < len(LOWER) else "Extra %d" % c for c in range(cols)]
    return upper, lower


def data_row(rng, cols, day0, r):
    row = []
    for c in range(cols):
        kind = c % 6
        if c == 0:
            row.append(day0 + datetime.timedelta(days=r % 900, hours=r % 24))
        elif kind == 1:
            row.append(rng.choice(CITIES))
        elif kind == 2:
            row.append(rng.randint(-5000, 50000))
        elif kind == 3:
            row.append(round(rng.uniform(-1000, 1000), 2))
        elif kind == 4:
            row.append(None if rng.random() < 0.1 else "n%d" % rng.randint(0, 999))
        elif kind == 5:
            row.append(rng.random() < 0.5)
        else:
            row.append(rng.randint(0, 9))
    return row


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--workbooks", type=int, default=40)
    ap.add_argument("--tables", type=int, default=3)
    ap.add_argument("--rows", type=int, default=1500)
    ap.add_argument("--cols", type=int, default=12)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rng = random.Random(args.seed)
    upper, lower = header_rows(args.cols)
    day0 = datetime.datetime(2023, 1, 1)
    for w in range(args.workbooks):
        wb = openpyxl.Workbook(write_only=True)
        ws = wb.create_sheet("Data")
        ws.append(["Report %d" % w])
        ws.append([])
        for t in range(args.tables):
            ws.append(upper)
            ws.append(lower)
            for r in range(args.rows):
                ws.append(data_row(rng, args.cols, day0, r))
            ws.append([])
        wb.create_sheet("Notes").append(["no tables here"])
        wb.save(os.path.join(args.out, "book_%03d.xlsx" % w))


if __name__ == "__main__":
    main()
