#!/usr/bin/python3
"""The pandas peer of `dodedir load`: reads every workbook under a folder with
read_excel(sheet_name=None, header=None), keeping all frames in memory as the
program keeps its dataset, and prints the number of cells."""
import os
import sys

import pandas as pd


def main():
    cells = 0
    dataset = {}
    for folder, _dirs, files in os.walk(sys.argv[1]):
        for name in files:
            if name.lower().endswith((".xlsx", ".xlsm")):
                path = os.path.join(folder, name)
                dataset[path] = pd.read_excel(path, sheet_name=None, header=None)
                cells += sum(frame.size for frame in dataset[path].values())
    print("cells", cells)


if __name__ == "__main__":
    main()
