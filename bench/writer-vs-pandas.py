#!/usr/bin/python3
"""CSV writer throughput against pandas' to_csv, measured in one run.

writer-vs-pandas.py BENCH_WRITER [--rounds N]

BENCH_WRITER is the bench_writer program of a Release build with
-DKORVANE_BENCH=ON. Both sides write the same shape of table (333,000
one-minute rows, 24 columns of averaged readings, 0.2 % absent) to a file in
the temporary folder, with "%5.2f" values and -999.00 for absent ones; pandas
gets its date and time columns as ready-made text. Prints MB/s of each (file
bytes over the best wall-clock and CPU seconds of N alternating runs) and
their ratios.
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


def pandas_run(frame, path):
    """Seconds of wall-clock and of CPU time for one to_csv, and the file size in MB."""
    wall, cpu = time.perf_counter(), time.process_time()
    frame.to_csv(path, index=False, float_format="%5.2f", na_rep="-999.00", lineterminator="\r\n")
    wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
    return wall, cpu, os.path.getsize(path) / 1e6


def korvane_run(program):
    """Seconds of wall-clock and of CPU time for one save, and the file size in MB."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_min_time=0.5"],
                         check=True, capture_output=True, text=True).stdout
    run = json.loads(out)["benchmarks"][0]
    return run["real_time"] / 1000.0, run["cpu_time"] / 1000.0, run["MB"]  # times in milliseconds


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("bench_writer")
    ap.add_argument("--rounds", type=int, default=3, help="alternating runs of each; the best counts")
    a = ap.parse_args()
    frame = large_frame()
    path = os.path.join(tempfile.gettempdir(), "korvane_pandas_writer.csv")
    ours, theirs = [], []
    # Alternating the two evens out the load of a shared machine.
    for _ in range(a.rounds):
        ours.append(korvane_run(a.bench_writer))
        theirs.append(pandas_run(frame, path))
    os.remove(path)
    rows = []
    for name, runs in (("korvane writeCsv", ours), ("pandas to_csv", theirs)):
        size = runs[0][2]
        wall = size / min(r[0] for r in runs)
        cpu = size / min(r[1] for r in runs)
        rows.append((name, wall, cpu, size))
        print("%-17s %7.1f MB/s wall-clock  %7.1f MB/s CPU time  (%.1f MB file)" % (name, wall, cpu, size))
    print("ratio             %7.1fx wall-clock    %7.1fx CPU time" % (rows[0][1] / rows[1][1], rows[0][2] / rows[1][2]))


if __name__ == "__main__":
    main()
