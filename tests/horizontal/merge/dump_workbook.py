# Prints a workbook as an independent reader (openpyxl) sees it: per sheet its
# frozen panes, column widths and every cell with its type, value, cached
# formula result and fill/font, one line each.
import sys

import openpyxl


def style(cell):
    out = []
    if cell.fill is not None and cell.fill.fill_type == "solid":
        out.append("fill=" + str(cell.fill.fgColor.rgb))
    if cell.font is not None:
        if cell.font.b:
            out.append("bold")
        if cell.font.i:
            out.append("italic")
        if cell.font.color is not None and isinstance(cell.font.color.rgb, str):
            out.append("color=" + cell.font.color.rgb)
    if cell.alignment is not None and cell.alignment.horizontal:
        out.append("align=" + cell.alignment.horizontal)
    return (" " + " ".join(out)) if out else ""


def main(path):
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    for ws in book.worksheets:
        print("sheet", ws.title, "freeze=" + str(ws.freeze_panes))
        for key, dim in sorted(ws.column_dimensions.items()):
            if dim.width:
                print("col", key, dim.min, dim.max, int(dim.width))
        cached = values[ws.title]
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None and not style(cell):
                    continue
                line = cell.coordinate + " " + cell.data_type + " " + repr(cell.value)
                if cell.data_type == "f":
                    line += " cached=" + repr(cached[cell.coordinate].value)
                print(line + style(cell))


main(sys.argv[1])
