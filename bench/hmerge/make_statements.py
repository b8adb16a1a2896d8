#!/usr/bin/python3
"""Generates the side-by-side merge benchmark corpus: one income statement
per workbook (sheet "IS"): a company title, a header row Account / FY2022 /
FY2023 / FY2024, then ROWS line items whose labels all companies share.

    make_statements.py OUT_DIR [--count 50] [--rows 300] [--seed 1]
"""
import argparse
import os
import random

import openpyxl


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--count", type=int, default=50)
    p.add_argument("--rows", type=int, default=300)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    os.makedirs(a.out, exist_ok=True)
    for k in range(a.count):
        wb = openpyxl.Workbook(write_only=True)
        ws = wb.create_sheet("IS")
        ws.append(["Company %03d Ltd" % k])
        ws.append(["Account", "FY2022", "FY2023", "FY2024"])
        for r in range(a.rows):
            ws.append(["Line item %05d" % r] + [round(rng.uniform(-5000, 90000), 2) for _ in range(3)])
        ws.append(["Prepared by: Finance"])
        wb.save(os.path.join(a.out, "statement_%03d.xlsx" % k))


main()
