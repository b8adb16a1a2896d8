#!/usr/bin/python3
"""The reference implementation of `dodedir vmerge PATH... -o OUT.csv`.

Written apart from the C++ engine, from the program's own rules for the
vertical merge, so that the two can be run on the same folders and their
CSV outputs compared byte for byte.  PATH is one folder (folder mode) or
one or more files (file-list mode).  Only the plain CSV output (no
byte-order mark, LF line ends) is covered.

    reference_vmerge.py PATH... --key TEXT [--upper U] [--lower L]
                        [--sheets NAME,...] [--level N] [--keep NAME,...]
                        -o OUT.csv

Exit status 0 with the file written, or 1 with one line on standard error
when nothing qualifies, a kept name is unknown or the tables cannot be
aligned.

Deliberate choices of the program that this file follows:
- a whole number too large for a 64-bit integer stays a real;
- error cells are missing values;
- a CSV file that begins with a UTF-32 or UTF-16 byte-order mark is tried
  as "utf_32" / "utf_16" after "gbk" and before "latin_1";
- a workbook text decodes the _xHHHH_ escapes of the file format, as the
  spreadsheet program does (openpyxl leaves them as they stand).
- date serials read as openpyxl reads them, in .xls files too: rounded to
  the millisecond, below 1 a time of day, 59 and 60 both 1900-02-28.
"""

import argparse
import csv
import datetime
import math
import os
import re
import sys

INT64_MIN = -(2 ** 63)
INT64_MAX = 2 ** 63 - 1
ACCEPTED_ENDINGS = (".xls", ".xlsx", "xlsm", "xlsb", ".csv")
CSV_ENCODINGS = ("utf_8_sig", "utf_8", "gbk", "latin_1")
TAIL_PROBE_ROWS = 10
META_COLUMNS = ("File", "Sheet", "Row", "Table")
XML_ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


class MergeFailure(Exception):
    """A failure the command reports with exit status 1."""


# ---------------------------------------------------------------- values
# A cell is None (missing), str, bool, int, float, datetime.datetime or
# datetime.time.

def text_form(value):
    if value is None:
        return "nan"
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        return "True" if value else "False"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return repr(value)
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return str(value)
    raise TypeError("unexpected cell value %r" % (value,))


def whole_number(value):
    """A number read from a workbook: whole numbers that fit become int."""
    if isinstance(value, int):
        return value if INT64_MIN <= value <= INT64_MAX else float(value)
    if math.isfinite(value) and value.is_integer() and INT64_MIN <= value <= INT64_MAX:
        return int(value)
    return value


# --------------------------------------------------------------- loading

def list_sources(root):
    """Relative paths of the accepted files, folder walk order."""
    found = []
    for folder, _dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        for name in files:
            if name.startswith("~$") or name.startswith("._"):
                continue
            rel = name if rel_folder == "." else os.path.join(rel_folder, name)
            if rel.lower().endswith(ACCEPTED_ENDINGS):
                found.append(rel)
    return found


def pad_rows(rows):
    width = max((len(r) for r in rows), default=0)
    return [r + [""] * (width - len(r)) for r in rows]


def csv_encodings(path):
    with open(path, "rb") as handle:
        start = handle.read(4)
    wide = []
    if start in (b"\xff\xfe\x00\x00", b"\x00\x00\xfe\xff"):
        wide.append("utf_32")
    if start[:2] in (b"\xff\xfe", b"\xfe\xff"):
        wide.append("utf_16")
    return CSV_ENCODINGS[:3] + tuple(wide) + CSV_ENCODINGS[3:]


def read_csv_sheet(path):
    """Rows of a CSV file; None when no encoding reads it."""
    for encoding in csv_encodings(path):
        try:
            with open(path, encoding=encoding) as handle:
                rows = list(csv.reader(handle))
        except (UnicodeDecodeError, csv.Error):
            continue
        return pad_rows(rows)
    return None


def open_workbook(source):
    """openpyxl's workbook with the shared strings exactly as stored: openpyxl
    drops every "x005F_" from them, a half decoding that would turn the
    stored _x005F_x0041_ into _x0041_ and then into "A"."""
    import openpyxl
    import openpyxl.reader.excel
    from openpyxl.cell.text import Text
    from openpyxl.xml.constants import SHEET_MAIN_NS
    from openpyxl.xml.functions import iterparse

    def stored_string_table(xml_source):
        strings = []
        for _, node in iterparse(xml_source):
            if node.tag == "{%s}si" % SHEET_MAIN_NS:
                strings.append(Text.from_tree(node).content)
                node.clear()
        return strings

    openpyxl.reader.excel.read_string_table = stored_string_table
    return openpyxl.load_workbook(source, data_only=True)


def decode_escapes(text):
    return XML_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def read_legacy_workbook(path):
    """Sheets of a legacy .xls workbook, through xlrd; date serials become
    date-times (or times of day below 1) as in the workbooks above."""
    import xlrd
    from openpyxl.utils.datetime import MAC_EPOCH, WINDOWS_EPOCH, from_excel

    book = xlrd.open_workbook(path)
    epoch = MAC_EPOCH if book.datemode else WINDOWS_EPOCH
    sheets = []
    for ws in book.sheets():
        grid = []
        for r in range(ws.nrows):
            cells = []
            for c in range(ws.ncols):
                cell = ws.cell(r, c)
                kind = cell.ctype
                if kind in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    cells.append(("", False))
                elif kind == xlrd.XL_CELL_TEXT:
                    cells.append((cell.value, True))
                elif kind == xlrd.XL_CELL_NUMBER:
                    cells.append((whole_number(cell.value), True))
                elif kind == xlrd.XL_CELL_DATE:
                    cells.append((from_excel(cell.value, epoch), True))
                elif kind == xlrd.XL_CELL_BOOLEAN:
                    cells.append((bool(cell.value), True))
                else:  # error cells
                    cells.append((None, True))
            grid.append(cells)
        sheets.append((ws.name, used_grid(grid)))
    return sheets


def used_grid(grid):
    """Rows of (value, held) cut after the last row and column that hold a
    value, padded to one width."""
    last_row = -1
    last_col = -1
    for r, cells in enumerate(grid):
        for c, (_value, held) in enumerate(cells):
            if held:
                last_row = max(last_row, r)
                last_col = max(last_col, c)
    return pad_rows([[v for v, _held in cells[: last_col + 1]] for cells in grid[: last_row + 1]])


def read_workbook(path):
    """Sheets of a workbook, whatever the file's name; None when the file is
    not one (such a file is reported and left out)."""
    import io
    import zipfile

    with open(path, "rb") as handle:
        data = handle.read()
    if data.startswith(b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"):
        return read_legacy_workbook(path)
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as package:
            if "xl/workbook.xml" not in package.namelist():
                return None
    except zipfile.BadZipFile:
        return None
    book = open_workbook(io.BytesIO(data))
    sheets = []
    for ws in book.worksheets:
        grid = []
        for row in ws.iter_rows():
            cells = []
            for cell in row:
                value = cell.value
                if cell.data_type == "e":
                    value = None
                elif value is None:
                    value = ""
                elif isinstance(value, str):
                    value = decode_escapes(value)
                elif isinstance(value, bool):
                    pass
                elif isinstance(value, (int, float)):
                    value = whole_number(value)
                elif isinstance(value, (datetime.datetime, datetime.time)):
                    pass
                else:
                    raise MergeFailure("unexpected cell %r in %s" % (value, path))
                cells.append((value, cell.value is not None or cell.data_type == "e"))
            grid.append(cells)
        sheets.append((ws.title, used_grid(grid)))
    return sheets


def root_and_sources(paths):
    """The root folder and the accepted relative paths, in reading order."""
    if len(paths) == 1 and os.path.isdir(paths[0]):
        root = os.path.normpath(paths[0])
        return root, list_sources(root)
    chosen = [os.path.abspath(p) for p in paths]
    root = os.path.commonpath([os.path.dirname(p) for p in chosen])
    relative = [os.path.relpath(p, root) for p in chosen]
    return root, [rel for rel in relative if rel.lower().endswith(ACCEPTED_ENDINGS)]


def load_sources(paths):
    """dataset_all: list of (relative path, [(sheet name, rows)]); files
    that cannot be read are left out."""
    root, sources = root_and_sources(paths)
    dataset = []
    for rel in sources:
        path = os.path.join(root, rel)
        if rel.lower().endswith(".csv"):
            rows = read_csv_sheet(path)
            sheets = None if rows is None else [(rel.lower().split(".csv")[0], rows)]
        else:
            sheets = read_workbook(path)
        if sheets is not None:
            dataset.append((rel, sheets))
    return dataset


# ---------------------------------------------------------------- render

def keyword_entries(key_text):
    return [piece.replace("~", "|") for piece in key_text.split("|") if piece]


def trimmed(rows):
    return [[v.strip() if isinstance(v, str) else v for v in row] for row in rows]


def table_starts(rows, entries, upper):
    starts = []
    for r, row in enumerate(rows):
        if any(isinstance(v, str) and v in entries for v in row):
            start = max(r - upper, 0)
            if start not in starts:
                starts.append(start)
    return starts


def fill_head(head):
    """The three fill passes over the head's empty cells."""
    n_rows = len(head)
    n_cols = len(head[0]) if head else 0
    for c in range(n_cols):  # down
        for r in range(1, n_rows):
            if head[r][c] == "":
                head[r][c] = head[r - 1][c]
    for r in range(n_rows):  # right
        for c in range(1, n_cols):
            if head[r][c] == "":
                head[r][c] = head[r][c - 1]
    for c in range(n_cols):  # up
        for r in range(n_rows - 2, -1, -1):
            if head[r][c] == "":
                head[r][c] = head[r + 1][c]
    return head


def split_table(rows, first, end, height):
    """Header strings and body rows [(sheet row, cells)] of rows[first:end]."""
    head = [[text_form(v) for v in row] for row in rows[first : min(first + height, end)]]
    tail_start = min(first + height, end)
    tail = rows[tail_start:end]
    width = len(rows[0]) if rows else 0
    kept = []
    for c in range(width):
        head_empty = all(row[c] == "" for row in head)
        probe = tail[:TAIL_PROBE_ROWS]
        tail_empty = all(isinstance(row[c], str) and row[c] == "" for row in probe)
        if head_empty and tail_empty:
            continue
        if head_empty:
            for row in head:
                row[c] = "Unnamed"
        kept.append(c)
    head = [[row[c].replace("|", "~") for c in kept] for row in head]
    fill_head(head)
    headers = ["|".join(row[i] for row in head) for i in range(len(kept))]
    body = []
    for offset, row in enumerate(tail):
        cells = [None if (isinstance(row[c], str) and row[c] == "") else row[c] for c in kept]
        if any(v is not None for v in cells):
            body.append((tail_start + offset, cells))
    return headers, body


def render(dataset, key_text, upper, lower, selected=None, counts=None):
    """The tables of the selected sheets; counts, when given, receives the
    numbers of files, sheets and tables and the sheets without a keyword."""
    entries = keyword_entries(key_text)
    height = upper + lower + 1
    tables = []  # (file, sheet, number, headers, body)
    sheets_seen = 0
    missing = []
    for rel, sheets in dataset:
        for sheet_name, raw in sheets:
            if selected is not None and sheet_name not in selected:
                continue
            sheets_seen += 1
            rows = trimmed(raw)
            starts = table_starts(rows, entries, upper)
            if not starts:
                missing.append((rel, sheet_name))
            for i, start in enumerate(starts):
                end = starts[i + 1] if i + 1 < len(starts) else len(rows)
                headers, body = split_table(rows, start, end, height)
                tables.append((rel, sheet_name, i + 1, headers, body))
    if counts is not None:
        counts.update(files=len(dataset), sheets=sheets_seen, tables=len(tables), missing=missing)
    return tables


def summary_line(counts):
    """The command's summary of a render, as it prints it."""
    lines = ["files %d, sheets %d, tables %d, sheets missing the keyword %d" % (
        counts["files"], counts["sheets"], counts["tables"], len(counts["missing"]))]
    lines += ["  missing the keyword: %s | %s" % pair for pair in counts["missing"]]
    return "\n".join(lines)


# ------------------------------------------------- catalogue and mask

def add_suffix(row):
    totals = {}
    for v in row:
        totals[v] = totals.get(v, 0) + 1
    seen = {}
    out = []
    for v in row:
        k = seen.get(v, 0)
        seen[v] = k + 1
        if v != "" and totals[v] > 1 and k >= 1:
            out.append("|".join(part + "_%d" % k for part in v.split("|")))
        else:
            out.append(v)
    return out


def last_levels(header, level):
    parts = header.split("|")
    return header if len(parts) <= level else "|".join(parts[-level:])


def header_lists(mask_rows, level):
    sets = [{last_levels(h, level) for h in row if h != ""} for row in mask_rows]
    if not sets:
        return set(), set()
    shared = set.intersection(*sets)
    return shared, set.union(*sets) - shared


def unique_meta_col(base, taken):
    if base not in taken:
        return base
    for k in range(2, 101):
        name = "%s_%d" % (base, k)
        if name not in taken:
            return name
    return base + "_dup"


def combine(tables, level, keep):
    width = max((len(t[3]) for t in tables), default=0)
    if not tables or width == 0:
        raise MergeFailure("nothing to merge")
    masks = [add_suffix(t[3] + [""] * (width - len(t[3]))) for t in tables]
    if level is None:
        level = len(masks[0][0].split("|"))
    shared, other = header_lists(masks, level)
    names = shared | other
    if keep is None:
        checked = names
    else:
        for name in keep:
            if name not in names:
                raise MergeFailure('no column is named "%s"' % name)
        checked = set(keep)
    prepared = []
    for (rel, sheet, number, headers, body), mask in zip(tables, masks):
        labels = [m for m in mask if m != ""]
        if len(labels) != len(headers):
            raise MergeFailure("mask does not fit")
        kept = [i for i, h in enumerate(labels) if last_levels(h, level) in checked]
        out_labels = [labels[i] for i in kept]
        meta_names = []
        for base in META_COLUMNS:
            meta_names.append(unique_meta_col(base, set(out_labels) | set(meta_names)))
        out_labels = meta_names + out_labels
        out_rows = [[rel, sheet, r + 1, number] + [cells[i] for i in kept] for r, cells in body]
        prepared.append((out_labels, out_rows))
    first = prepared[0][0]
    if all(labels == first for labels, _ in prepared):
        return first, [row for _, rows in prepared for row in rows]
    if any(len(set(labels)) != len(labels) for labels, _ in prepared):
        raise MergeFailure("a table carries one label twice")
    columns = []
    for labels, _ in prepared:
        for name in labels:
            if name not in columns:
                columns.append(name)
    position = {name: i for i, name in enumerate(columns)}
    out = []
    for labels, rows in prepared:
        for row in rows:
            line = [None] * len(columns)
            for name, v in zip(labels, row):
                line[position[name]] = v
            out.append(line)
    return columns, out


# ---------------------------------------------------------------- saving

def csv_field(text):
    if any(ch in text for ch in ',"\n\r'):
        return '"' + text.replace('"', '""') + '"'
    return text


def write_csv(path, columns, rows):
    lines = [",".join(csv_field(c) for c in columns)]
    for row in rows:
        lines.append(",".join("" if v is None else csv_field(text_form(v)) for v in row))
    with open(path, "w", encoding="utf-8", newline="") as handle:
        handle.write("\n".join(lines) + "\n")


def parse_options(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--key", required=True)
    parser.add_argument("--upper", type=int, default=0)
    parser.add_argument("--lower", type=int, default=0)
    parser.add_argument("--sheets")
    parser.add_argument("--level", type=int)
    parser.add_argument("--keep")
    parser.add_argument("-o", dest="output", required=True)
    # Option values may begin with '-' (a column named "-x"): bind them first.
    bound = []
    for item in argv:
        if bound and bound[-1] in ("--key", "--keep", "--sheets"):
            bound[-1] += "=" + item
        else:
            bound.append(item)
    args = parser.parse_args(bound)
    args.keep = args.keep.split(",") if args.keep is not None else None
    args.sheets = set(args.sheets.split(",")) if args.sheets is not None else None
    return args


def merge(args, counts=None):
    """(column labels, rows) of the merge the options ask for."""
    tables = render(load_sources(args.paths), args.key, args.upper, args.lower, args.sheets, counts)
    return combine(tables, args.level, args.keep)


def main(argv):
    args = parse_options(argv)
    counts = {}
    try:
        columns, rows = merge(args, counts)
    except MergeFailure as failure:
        if counts:
            print(summary_line(counts), file=sys.stderr)
        print("reference_vmerge: %s" % failure, file=sys.stderr)
        return 1
    print(summary_line(counts), file=sys.stderr)
    write_csv(args.output, columns, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
