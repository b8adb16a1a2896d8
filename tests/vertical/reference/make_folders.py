#!/usr/bin/python3
"""Small random source folders for the differential test of `dodedir vmerge`.

make_folder(seed, folder) fills an empty folder with a few .xlsx, legacy .xls
and CSV files (some in subfolders) whose sheets hold tables cut by a keyword, and
returns the keyword text and the header heights the merge should use.
Every choice comes from random.Random(seed), so a seed names one folder.

The folders aim at the corners of the merge: keyword texts with several
entries and '~', keyword rows at the top of a sheet, tables whose header
height differs from the one asked for, header gaps for the fill passes,
repeated header names, columns without a header, columns that only hold
data far down, tables without body rows, padded texts, texts with '|',
numbers at the edges of integers and reals, booleans, date-times, dates,
times of day, CSV files with a byte-order mark, CR LF line ends, quoted
fields and ragged lines.
"""

import datetime
import os
import random

KEYWORDS = ["Date", "Item|No", "Code", "2024"]
HEADER_NAMES = [
    "Amount", "Amount", "Qty", "Price", "Region", "City", "File", "Row",
    "Table", "Sheet", "Amount_1", " Padded ", "a|b", "Notes", "Total",
    "Unnamed", "Sales", "Q1", "Q2", "nan",
]
SHEET_NAMES = ["Sheet1", "Data", "Q1 Report", "Misc", "Sheet 2", "P|L"]
FOLDERS = ["", "", "east", "east/deep", "west", "Sub Folder"]
XLSX_NAMES = ["book.xlsx", "Jan.XLSX", "report 2.xlsx", "macro.xlsm", "old.xls", "bookxlsb"]
XLS_NAMES = ["ledger.xls", "Legacy 2.XLS", "renamed.xlsx"]
CSV_NAMES = ["plain.csv", "Feb.CSV", "data.csv.csv", "with bom.csv"]


# openpyxl writes every whole number beyond 64 bits as a real; these stand-ins
# are swapped for the digits as a spreadsheet program may store them.
STORED_AS_WRITTEN = {
    1.25e300: "-9223372036854775809",
    1.5e300: "-9223372036854775808",
    1.75e300: "9223372036854775807",
    2.25e300: "123456789012345678901",
    2.5e300: "-0",
}


# Characters a worksheet cannot hold (XML 1.0 refuses them), for CSV files only.
CSV_ONLY_TEXTS = ["\x1cfs\x1f", "\x0bvt\x0c", "nul\x00inside", "\x1e"]


def random_text(rng):
    return rng.choice([
        "alpha", "  beta  ", "gamma|delta", "NA", "NULL", "0", "1.50",
        "x,y", 'say "hi"', "line\nbreak", "\u00a0nbsp\u00a0", "中文", "\tTab",
        "Date ", " Code", "Total", "Item|No", "-", "~tilde", "TRUE",
        "\u3000wide\u3000", "\x85nel\x85", "\u200bzero width", "\ufeffmark",
        "\u2028sep", "2024", " 2024", "#N/A", "#DIV/0!", "Amount", "\u180evowel sep",
        "\u2007figure\u202f", "café", "naïve ÿ", "a\"b", "long " * 2000, "_x0041_", "_x005F_x0041_", "x_x000D_", "cr\rinside", "crlf\r\ninside",
    ])


def random_number(rng):
    return rng.choice([
        0, 1, -7, 42, 2024, 123456789, 2 ** 53 + 1, 2 ** 63 - 1, -(2 ** 63), 2 ** 63,
        10 ** 20, 0.1, 0.5, -2.25, 1e16, 1e15 + 0.5, -0.0, 1e-05, 0.0001,
        123456.789, 1e300, float(2 ** 53 + 2), 3.0, 1 / 3,
        9999999999999998.0, *STORED_AS_WRITTEN,
    ])


def random_moment(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return datetime.datetime(2024, rng.randint(1, 12), rng.randint(1, 28),
                                 rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
    if kind == 1:
        return datetime.datetime(1999, 12, 31, 23, 59, 59, rng.choice([1000, 250000, 999000]))
    if kind == 2:
        return datetime.date(rng.randint(1950, 2030), rng.randint(1, 12), rng.randint(1, 28))
    if kind == 3:
        return datetime.time(rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
    if kind == 4:
        return datetime.time(12, 30, 15, rng.choice([1000, 500000]))
    return rng.choice([datetime.datetime(1900, 1, 15, 6), datetime.date(1900, 2, 28),
                       datetime.date(1900, 3, 1), datetime.datetime(9999, 12, 31, 23, 59, 59)])


def random_value(rng):
    roll = rng.random()
    if roll < 0.25:
        return None
    if roll < 0.30:
        return "   "
    if roll < 0.50:
        return random_text(rng)
    if roll < 0.75:
        return random_number(rng)
    if roll < 0.82:
        return rng.choice([True, False])
    return random_moment(rng)


def header_cell(rng):
    roll = rng.random()
    if roll < 0.3:
        return None
    if roll < 0.42:
        return random_value(rng)
    return rng.choice(HEADER_NAMES)


def make_table(rng, width, keyword, upper, lower):
    """Rows of one table: its header block, then its body."""
    # header rows above the keyword: mostly as asked, sometimes fewer (none at
    # all puts a sheet's first keyword in row 0) or more
    above = rng.choice([upper, upper, upper, max(upper - 1, 0), upper + 1, 0])
    below = rng.choice([lower, lower, lower, lower + 1])
    modes = [rng.choice(["data", "data", "data", "unnamed", "empty", "late"]) for _ in range(width)]
    key_col = rng.randrange(width)
    late_from = rng.choice([9, 10])
    modes[key_col] = "data"
    rows = []
    for r in range(above + 1 + below):
        row = []
        for c in range(width):
            if r == above and c == key_col:
                row.append(keyword if rng.random() < 0.8 else "  " + keyword + " ")
            elif modes[c] in ("unnamed", "empty", "late"):
                row.append(None if rng.random() < 0.9 else "  ")
            else:
                row.append(header_cell(rng))
        rows.append(row)
    n_body = rng.choice([0, 1, 2, 3, 5, 8, 13])
    if width > 20 and rng.random() < 0.7:
        n_body = 300
    for b in range(n_body):
        if rng.random() < 0.08:
            rows.append([None] * width)
            continue
        row = []
        for c in range(width):
            if modes[c] == "empty":
                row.append(None)
            elif modes[c] == "late":  # data from the 10th or 11th body row on
                row.append(random_value(rng) if b >= late_from else None)
            else:
                row.append(random_value(rng))
        rows.append(row)
    return rows


def make_sheet(rng, entries, upper, lower, with_keyword):
    """Rows of one sheet; tables may differ in width and sit right of empty columns."""
    width = rng.randint(1, 6)
    rows = []
    for _ in range(rng.choice([0, 0, 1, 2])):
        rows.append([rng.choice([None, "title", 5, "Report"]) for _ in range(width)])
    if not with_keyword:
        for _ in range(rng.randint(0, 4)):
            rows.append([random_value(rng) for _ in range(width)])
    else:
        for _ in range(rng.choice([1, 1, 2, 3])):
            # now and then a wide table with many rows, for the packed bodies
            rows.extend(make_table(rng, rng.choice([width, width, rng.randint(1, 7)]
                                                   + [30] * (rng.random() < 0.05)),
                                   rng.choice(entries), upper, lower))
    indent = [None] * rng.choice([0, 0, 0, 1, 2])
    return [indent + row for row in rows]


def text_only(value):
    """A value as a CSV file would hold it."""
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        return "True" if value else "False"
    return str(value)


def csv_field(rng, text):
    if rng.random() < 0.05 or any(ch in text for ch in ',"\n\r'):
        return '"' + text.replace('"', '""') + '"'
    return text


def write_csv(rng, path, rows):
    line_end = rng.choice(["\n", "\r\n", "\n", "\r"])
    out = []
    for row in rows:
        fields = [text_only(v) if rng.random() < 0.97 else rng.choice(CSV_ONLY_TEXTS) for v in row]
        if rng.random() < 0.2:  # ragged line: trailing empty fields left out
            while fields and fields[-1] == "":
                fields.pop()
        if line_end != "\n":
            fields = [f.replace("\n", line_end) for f in fields]
        out.append(",".join(csv_field(rng, f) for f in fields))
    text = line_end.join(out) + (line_end if out and rng.random() < 0.8 else "")
    if rng.random() < 0.1:  # quoting that a careful writer would not produce
        if rng.random() < 0.3:
            text = text + '"open quote,at the end' + line_end + "K"
        else:
            text = rng.choice(['x"y,"ab"cd', 'a,"b""c"', '"",""""']) + line_end + text
    encoding = rng.choice(["utf-8", "utf-8", "utf-8-sig", "gbk", "latin-1", "utf-16"])
    try:
        data = text.encode(encoding)
    except UnicodeEncodeError:  # not every text has a GBK or Latin-1 form
        data = text.encode("utf-8")
    with open(path, "wb") as handle:
        handle.write(data)


def write_xlsx(rng, path, sheets):
    import openpyxl

    book = openpyxl.Workbook()
    book.remove(book.active)
    for index, (name, rows) in enumerate(sheets):
        ws = book.create_sheet(name)
        if index > 0 and rng.random() < 0.2:
            ws.sheet_state = "hidden"
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not None:
                    ws.cell(row=r + 1, column=c + 1, value=value)
    book.save(path)
    swap_stand_ins(path)


def write_xls(rng, path, sheets):
    """A legacy .xls workbook (BIFF8), written by xlwt."""
    import xlwt

    formats = {
        datetime.datetime: xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS"),
        datetime.date: xlwt.easyxf(num_format_str="YYYY-MM-DD"),
        datetime.time: xlwt.easyxf(num_format_str="HH:MM:SS"),
    }
    book = xlwt.Workbook(encoding="utf-8")
    for name, rows in sheets:
        ws = book.add_sheet(name)
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is None:
                    continue
                if type(value) in formats:
                    ws.write(r, c, value, formats[type(value)])
                else:
                    ws.write(r, c, value)
    book.save(path)


def swap_stand_ins(path):
    import zipfile

    with zipfile.ZipFile(path) as package:
        parts = [(item, package.read(item.filename)) for item in package.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for item, data in parts:
            if item.filename.startswith("xl/worksheets/"):
                for stand_in, digits in STORED_AS_WRITTEN.items():
                    data = data.replace(b"<v>%s</v>" % repr(stand_in).encode(), b"<v>%s</v>" % digits.encode())
            package.writestr(item, data)


def make_folder(seed, folder):
    """Fills folder; returns dict(key=..., upper=..., lower=...)."""
    rng = random.Random(seed)
    entries = rng.sample(KEYWORDS, rng.randint(1, 2))
    key = "|".join(e.replace("|", "~") for e in entries)
    if rng.random() < 0.2:
        key = "|" + key + "||"
    upper = rng.randint(0, 2)
    lower = rng.randint(0, 2)
    used = set()
    for _ in range(rng.choice([1, 2, 3, 4, 9])):
        sub = rng.choice(FOLDERS)
        kind = rng.random()
        is_csv = kind < 0.4
        is_xls = 0.4 <= kind < 0.55
        name = rng.choice(CSV_NAMES if is_csv else XLS_NAMES if is_xls else XLSX_NAMES)
        rel = os.path.join(sub, name) if sub else name
        if rel.lower() in used:
            continue
        used.add(rel.lower())
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
        path = os.path.join(folder, rel)
        if is_csv:
            write_csv(rng, path, make_sheet(rng, entries, upper, lower, rng.random() < 0.9))
        else:
            names = rng.sample(SHEET_NAMES, rng.randint(1, 3))
            sheets = [(n, make_sheet(rng, entries, upper, lower, rng.random() < 0.8)) for n in names]
            (write_xls if is_xls else write_xlsx)(rng, path, sheets)
    if rng.random() < 0.3:
        with open(os.path.join(folder, "~$book.xlsx"), "wb") as handle:
            handle.write(b"lock file, never read")
        with open(os.path.join(folder, "notes.txt"), "w") as handle:
            handle.write("not a spreadsheet\n")
        with open(os.path.join(folder, "broken.xlsx"), "wb") as handle:
            handle.write(b"PK\x03\x04 but no workbook inside")
    return {"key": key, "upper": upper, "lower": lower}
