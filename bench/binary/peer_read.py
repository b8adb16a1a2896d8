#!/usr/bin/python3
"""Peers of `dodedir load` for one workbook: pandas read_excel for .xlsx
(openpyxl), xlrd for .xls (Debian's xlrd is too old for pandas). Prints the
number of cells read."""
import sys

path = sys.argv[1]
if path.endswith(".xls"):
    import xlrd
    book = xlrd.open_workbook(path)
    cells = 0
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            cells += len(sheet.row_values(r))
else:
    import pandas as pd
    cells = sum(f.size for f in pd.read_excel(path, sheet_name=None, header=None).values())
print("cells", cells)
