#!/usr/bin/python3
"""The team's pandas + openpyxl peer of `dodedir vmerge`, for the benchmark:
reads every sheet with header=None, cuts at keyword rows, joins the header
rows, stacks the tables with File, Sheet, Row and Table in front, and writes
CSV or .xlsx. Every column is kept, at the full level.

    peer_vmerge.py FOLDER --key TEXT [--upper U] [--lower L] -o OUTPUT
"""
import argparse
import os
import sys
import time
import warnings

import numpy as np
import pandas as pd


def text_form(v):
    if isinstance(v, str):
        return v
    if v is None or (isinstance(v, float) and np.isnan(v)):
        return "nan"
    return str(v)


def list_files(root):
    out = []
    for folder, _dirs, names in os.walk(root):
        rel = os.path.relpath(folder, root)
        for name in names:
            if name.startswith("~$") or name.startswith("._"):
                continue
            if name.lower().endswith((".xls", ".xlsx", "xlsm", "xlsb", ".csv")):
                out.append(name if rel == "." else os.path.join(rel, name))
    return out


def read_sheets(root, rel):
    path = os.path.join(root, rel)
    if rel.lower().endswith(".csv"):
        name = rel.lower().split(".csv")[0]
        return {name: pd.read_csv(path, header=None, dtype=str, keep_default_na=False, encoding="utf-8-sig")}
    return pd.read_excel(path, sheet_name=None, header=None, dtype=object, na_filter=False, engine="openpyxl")


def add_suffix(headers):
    counts = {h: headers.count(h) for h in headers}
    seen, out = {}, []
    for h in headers:
        k = seen.get(h, 0)
        seen[h] = k + 1
        if h and counts[h] > 1 and k:
            out.append("|".join(p + "_%d" % k for p in h.split("|")))
        else:
            out.append(h)
    return out


def cut_tables(df, entries, upper, height):
    df = df.applymap(lambda v: v.strip() if isinstance(v, str) else v)
    df.columns = range(df.shape[1])
    hits = df.isin(entries).any(axis=1).to_numpy().nonzero()[0]
    starts = list(dict.fromkeys(max(int(r) - upper, 0) for r in hits))
    tables = []
    for k, s in enumerate(starts):
        e = starts[k + 1] if k + 1 < len(starts) else len(df)
        sub = df.iloc[s:e]
        head = sub.iloc[:height].applymap(text_form)
        tail = sub.iloc[height:]
        kept = []
        for c in df.columns:
            head_empty = (head[c] == "").all()
            tail_empty = (tail[c].iloc[:10] == "").all() if len(tail) else True
            if head_empty and tail_empty:
                continue
            if head_empty:
                head[c] = "Unnamed"
            kept.append(c)
        head = head[kept].applymap(lambda t: t.replace("|", "~"))
        head = head.replace("", np.nan).ffill(axis=0).ffill(axis=1).bfill(axis=0)
        headers = ["|".join(head[c]) for c in kept]
        cells = tail[kept].to_numpy(dtype=object)
        cells = np.where(cells == "", None, cells)
        body = pd.DataFrame(cells, index=tail.index, columns=add_suffix(headers), dtype=object).dropna(how="all")
        tables.append((k + 1, body))
    return tables


def main():
    warnings.simplefilter("ignore", FutureWarning)
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--key", required=True)
    ap.add_argument("--upper", type=int, default=0)
    ap.add_argument("--lower", type=int, default=0)
    ap.add_argument("-o", "--output", required=True)
    args = ap.parse_args()
    entries = [p.replace("~", "|") for p in args.key.split("|") if p]
    height = args.upper + args.lower + 1

    t0 = time.monotonic()
    loaded = [(rel, read_sheets(args.folder, rel)) for rel in list_files(args.folder)]
    t1 = time.monotonic()
    frames = []
    for rel, sheets in loaded:
        for name, df in sheets.items():
            for number, body in cut_tables(df, entries, args.upper, height):
                body = body.copy()
                meta = pd.DataFrame({"File": rel, "Sheet": name, "Row": body.index + 1, "Table": number},
                                    index=body.index)
                frames.append(pd.concat([meta, body], axis=1))
    out = pd.concat(frames, ignore_index=True)
    t2 = time.monotonic()
    if args.output.lower().endswith(".csv"):
        out.to_csv(args.output, index=False, encoding="utf-8")
    else:
        with pd.ExcelWriter(args.output, engine="openpyxl", datetime_format="YYYY-MM-DD HH:MM:SS") as w:
            out.to_excel(w, sheet_name="Sheet1", index=False)
    t3 = time.monotonic()
    print("peer: %d rows; load %.2f s, render+append %.2f s, save %.2f s" % (len(out), t1 - t0, t2 - t1, t3 - t2),
          file=sys.stderr)


if __name__ == "__main__":
    main()
