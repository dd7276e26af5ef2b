#!/usr/bin/python3
"""CSV writer throughput against pandas' to_csv, measured in one run.

writer-vs-pandas.py BENCH_WRITER [--repeats N]

BENCH_WRITER is the bench_writer program of a Release build with
-DKORVANE_BENCH=ON. Both sides write the same shape of table (333,000
one-minute rows, 24 columns of averaged readings, 0.2 % absent) to a file in
the temporary folder, with "%5.2f" values and -999.00 for absent ones; pandas
gets its date and time columns as ready-made text. Prints MB/s of each (file
bytes over wall-clock seconds, best of N) and their ratio.
"""
import argparse
import json
import os
import subprocess
import tempfile
import time

import numpy as np
import pandas as pd

ROWS = 333_000
COLUMNS = 24
MISSING = 0.002


def large_frame():
    rng = np.random.default_rng(1)
    start = np.datetime64("2023-12-30T23:50:00")
    times = pd.to_datetime(start + np.arange(ROWS) * np.timedelta64(60, "s"))
    levels = rng.uniform(-6.0, 30.0, COLUMNS) + np.cumsum(rng.uniform(-0.15, 0.15, (ROWS, COLUMNS)), axis=0)
    values = np.round(levels * 600.0) / 600.0
    values[rng.random((ROWS, COLUMNS)) < MISSING] = np.nan
    labels = ["L%d_T%d" % (c // 8 + 1, c % 8 + 1) for c in range(COLUMNS)]
    frame = pd.DataFrame(values, columns=labels)
    frame.insert(0, "Time", times.strftime("%H:%M:%S"))
    frame.insert(0, "Date", times.strftime("%m/%d/%Y"))
    return frame


def pandas_mb_per_s(repeats):
    frame = large_frame()
    path = os.path.join(tempfile.gettempdir(), "korvane_pandas_writer.csv")
    best = float("inf")
    for _ in range(repeats):
        began = time.perf_counter()
        frame.to_csv(path, index=False, float_format="%5.2f", na_rep="-999.00", lineterminator="\r\n")
        best = min(best, time.perf_counter() - began)
    size = os.path.getsize(path)
    os.remove(path)
    return size / 1e6 / best, size / 1e6


def korvane_mb_per_s(program, repeats):
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=%d" % repeats],
                         check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    best_ms = min(b["real_time"] for b in runs)  # per iteration, in milliseconds
    size = runs[0]["MB"]
    return size / (best_ms / 1000.0), size


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("bench_writer")
    ap.add_argument("--repeats", type=int, default=3)
    a = ap.parse_args()
    ours, ours_size = korvane_mb_per_s(a.bench_writer, a.repeats)
    theirs, theirs_size = pandas_mb_per_s(a.repeats)
    print("korvane writeCsv  %7.1f MB/s  (%.1f MB file)" % (ours, ours_size))
    print("pandas to_csv     %7.1f MB/s  (%.1f MB file)" % (theirs, theirs_size))
    print("ratio             %7.1fx" % (ours / theirs))


if __name__ == "__main__":
    main()
