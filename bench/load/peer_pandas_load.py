#!/usr/bin/python3
"""The pandas peer of `dodedir load`: reads every workbook under a folder with
read_excel(sheet_name=None, header=None) and prints the number of cells."""
import os
import sys

import pandas as pd


def main():
    cells = 0
    for folder, _dirs, files in os.walk(sys.argv[1]):
        for name in files:
            if name.lower().endswith((".xlsx", ".xlsm")):
                for frame in pd.read_excel(os.path.join(folder, name), sheet_name=None, header=None).values():
                    cells += frame.size
    print("cells", cells)


if __name__ == "__main__":
    main()
