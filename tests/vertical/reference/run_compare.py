#!/usr/bin/python3
"""Runs `dodedir vmerge` and the reference implementation on random folders
and compares their CSV outputs byte for byte; the CSV with a byte-order mark
must be the mark followed by the same bytes, and the .xlsx output is read
back and compared with the reference's values cell by cell.

    run_compare.py --dodedir PATH --seeds 1-20 [--keep-failures DIR]

For every seed a folder is made (make_folders.py), the sources are picked
(the folder, or now and then some of its files in a shuffled order), merge
options are picked (keyword text and header heights from the folder,
sometimes a selection of sheet names, a list level and a list of names to
keep), and both programs run.  The seed passes when
both fail, or both succeed with identical files.  Exit status 1 when any
seed differs; each difference is printed with the command that shows it.
"""

import argparse
import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_folders  # noqa: E402
import reference_vmerge as ref  # noqa: E402


def parse_seeds(text):
    seeds = []
    for piece in text.split(","):
        if "-" in piece:
            first, last = piece.split("-")
            seeds.extend(range(int(first), int(last) + 1))
        else:
            seeds.append(int(piece))
    return seeds


def pick_sources(seed, folder):
    """The folder itself, or some of its files in a shuffled order."""
    rng = random.Random(seed * 104729 + 3)
    if rng.random() < 0.75:
        return [folder]
    files = sorted(os.path.join(top, name) for top, _dirs, names in os.walk(folder) for name in names)
    rng.shuffle(files)
    return files[: rng.randint(1, len(files))]


def pick_options(seed, sources, made):
    """Merge options: sheet names, list level and kept names sometimes."""
    rng = random.Random(seed * 7919 + 1)
    options = ["--key", made["key"], "--upper", str(made["upper"]), "--lower", str(made["lower"])]
    selected = None
    if rng.random() < 0.2:
        names = make_folders.SHEET_NAMES + ["plain", "east/feb", "data", "no such sheet"]
        selected = set(rng.sample(names, rng.randint(1, 4)))
        options += ["--sheets", ",".join(sorted(selected))]
    level = None
    if rng.random() < 0.3:
        level = rng.randint(1, 3)
        options += ["--level", str(level)]
    if rng.random() < 0.3:
        try:
            tables = ref.render(ref.load_sources(sources), made["key"], made["upper"], made["lower"],
                                selected)
        except ref.MergeFailure:
            tables = []
        width = max((len(t[3]) for t in tables), default=0)
        if tables and width:
            masks = [ref.add_suffix(t[3] + [""] * (width - len(t[3]))) for t in tables]
            at = level if level is not None else len(masks[0][0].split("|"))
            shared, other = ref.header_lists(masks, at)
            names = sorted(n for n in shared | other if "," not in n and "\x00" not in n and len(n) < 200)
            keep = rng.sample(names, rng.randint(1, len(names))) if names else []
            if rng.random() < 0.1:
                keep.append("no such column")
            if keep:
                options += ["--keep", ",".join(keep)]
    return options


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=120)
    return done.returncode, done.stderr.decode("utf-8", "replace").strip()


def summary_of(stderr):
    """The summary: files, sheets, tables, and the sheets missing the keyword."""
    lines = [line for line in stderr.splitlines()
             if line.startswith("files ") or line.startswith("  missing the keyword: ")]
    return "\n".join(lines) if lines else None


def first_difference(ours, theirs):
    a = ours.split(b"\n")
    b = theirs.split(b"\n")
    for i in range(max(len(a), len(b))):
        left = a[i] if i < len(a) else b"<end of file>"
        right = b[i] if i < len(b) else b"<end of file>"
        if left != right:
            return "line %d\n  dodedir:   %r\n  reference: %r" % (i + 1, left, right)
    return "no line differs"


def workbook_cell_matches(expected, got):
    """Whether a cell read back from the .xlsx output holds the value."""
    if isinstance(got, str):
        got = ref.decode_escapes(got)
    if expected is None:
        return got is None
    if isinstance(expected, bool) or isinstance(got, bool):
        return expected is got
    if isinstance(expected, (int, float)):
        # a worksheet holds numbers as doubles
        return isinstance(got, (int, float)) and float(got) == float(expected)
    if isinstance(expected, datetime.time):
        return got == ref.text_form(expected)
    return got == expected


def too_long_for_a_cell(value):
    """Texts over 32,767 UTF-16 units make the .xlsx save fail, on purpose."""
    return isinstance(value, str) and len(value.encode("utf-16-le")) // 2 > 32767


def compare_workbook(dodedir, sources, options, work):
    """Runs the merge to .xlsx and checks every cell against the reference."""
    path = os.path.join(work, "dodedir.xlsx")
    rc, err = run([dodedir, "vmerge"] + sources + options + ["-o", path])
    columns, rows = ref.merge(ref.parse_options(sources + options + ["-o", path]))
    if any(too_long_for_a_cell(v) for v in columns) or any(too_long_for_a_cell(v) for row in rows for v in row):
        return None if rc != 0 else "a text longer than a worksheet cell holds was saved to .xlsx"
    if rc != 0:
        return "the .xlsx save failed: %s" % err.splitlines()[-1][:300]
    sheet = ref.open_workbook(path).worksheets[0]
    got = [list(r) for r in sheet.iter_rows(values_only=True)]
    expected = [list(columns)] + rows
    if len(got) != len(expected):
        return ".xlsx output has %d rows, the reference %d" % (len(got), len(expected))
    for r, (want_row, got_row) in enumerate(zip(expected, got)):
        got_row = got_row + [None] * (len(want_row) - len(got_row))
        if len(got_row) != len(want_row):
            return ".xlsx row %d has %d cells, the reference %d" % (r + 1, len(got_row), len(want_row))
        for c, (want, cell) in enumerate(zip(want_row, got_row)):
            if not workbook_cell_matches(want, cell):
                return ".xlsx cell (row %d, column %d): dodedir %r, reference %r" % (
                    r + 1, c + 1, ref.decode_escapes(cell) if isinstance(cell, str) else cell, want)
    return None


def compare_seed(seed, dodedir, work):
    folder = os.path.join(work, "data")
    os.makedirs(folder)
    made = make_folders.make_folder(seed, folder)
    sources = pick_sources(seed, folder)
    options = pick_options(seed, sources, made)
    ours_path = os.path.join(work, "dodedir.csv")
    ref_path = os.path.join(work, "reference.csv")
    ours_rc, ours_err = run([dodedir, "vmerge"] + sources + options + ["-o", ours_path])
    ref_rc, ref_err = run([sys.executable, os.path.join(HERE, "reference_vmerge.py")] + sources
                          + options + ["-o", ref_path])
    if summary_of(ours_err) != summary_of(ref_err):
        return "summaries differ: dodedir %r, reference %r" % (summary_of(ours_err), summary_of(ref_err))
    if ours_rc != 0 or ref_rc != 0:
        if (ours_rc == 0) == (ref_rc == 0):
            return None
        return "exit status differs: dodedir %d (%s), reference %d (%s)" % (
            ours_rc, ours_err.splitlines()[-1:] if ours_err else "", ref_rc, ref_err)
    with open(ours_path, "rb") as f:
        ours = f.read()
    with open(ref_path, "rb") as f:
        theirs = f.read()
    if ours != theirs:
        return "outputs differ at " + first_difference(ours, theirs)
    bom_path = os.path.join(work, "dodedir-bom.csv")
    rc, err = run([dodedir, "vmerge"] + sources + options + ["-o", bom_path, "--format", "csv-bom"])
    if rc != 0:
        return "the CSV save with a byte-order mark failed: %s" % err.splitlines()[-1][:300]
    with open(bom_path, "rb") as f:
        if f.read() != b"\xef\xbb\xbf" + ours:
            return "the CSV with a byte-order mark is not the mark followed by the plain CSV"
    return compare_workbook(dodedir, sources, options, work)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--dodedir", required=True)
    parser.add_argument("--seeds", default="1-20")
    parser.add_argument("--keep-failures", help="copy the folders of failing seeds here")
    args = parser.parse_args(argv)
    failures = 0
    seeds = parse_seeds(args.seeds)
    for seed in seeds:
        work = tempfile.mkdtemp(prefix="vmerge-compare-")
        try:
            problem = compare_seed(seed, args.dodedir, work)
            if problem:
                failures += 1
                print("seed %d: %s" % (seed, problem))
                if args.keep_failures:
                    target = os.path.join(args.keep_failures, "seed-%d" % seed)
                    shutil.rmtree(target, ignore_errors=True)
                    shutil.copytree(work, target)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print("%d of %d seeds differ" % (failures, len(seeds)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
