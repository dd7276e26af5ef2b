#!/usr/bin/env bash
# Load benchmarks of korvane-cli as a whole process, on generated files:
#  - interleaving: three files whose readings interleave second by second,
#    read with --interval none and at 1 minute (the first should take at most
#    1.5 times the second), and the same lines with the files one after the
#    other in time (appending only: what the first job costs without any
#    interleaving);
#  - wide header: two files of 120,000 labels each (the first 4,095 are taken,
#    the second file binds its labels to them; target under 1 s);
#  - soak: bench_soak (100 files of 200,000 lines, and a stop in the middle).
# Prints wall time and peak memory of each run (GNU time).
#
# usage: bench/load-jobs.sh [LINES] [REPETITIONS]   (default 2000000 3)
# Environment: DATA (default /tmp/korvane-load), BUILD (default build/release).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LINES=${1:-2000000}
REPS=${2:-3}
DATA=${DATA:-/tmp/korvane-load}
BUILD=${BUILD:-$ROOT/build/release}
export TZ=UTC

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON \
  -DKORVANE_UI=OFF > /dev/null
cmake --build "$BUILD" -j 2 --target korvane-cli bench_soak > /dev/null
CLI=$BUILD/cli/korvane-cli

mkdir -p "$DATA"
if [ ! -f "$DATA/load-$LINES.done" ]; then
  /usr/bin/python3 - "$DATA" "$LINES" <<'PY'
import sys, datetime
folder, lines = sys.argv[1], int(sys.argv[2])
start = datetime.datetime(2024, 1, 1)

def loggers(name, second):
    """Three files of `lines` lines; line i of file k is at second(k, i)."""
    for k in range(3):
        with open(f"{folder}/{name}{k}.csv", "w", newline="") as f:
            f.write(f"Date,Time,A{k},B{k}\r\n")
            for i in range(lines):
                t = start + datetime.timedelta(seconds=second(k, i))
                f.write(t.strftime("%m/%d/%Y,%H:%M:%S") + f",{i % 1000}.25,{k}\r\n")

loggers("interleave", lambda k, i: 3 * i + k)
loggers("sequential", lambda k, i: 3 * (lines * k + i))
labels = 120000
for name, date in (("wide1", "03/25/2015"), ("wide2", "03/26/2015")):
    with open(f"{folder}/{name}.csv", "w", newline="") as f:
        f.write("Date,Time," + ",".join(f"L{i}" for i in range(labels)) + "\r\n")
        f.write(f"{date},14:00:00," + ",".join("1" for _ in range(labels)) + "\r\n")
PY
  touch "$DATA/load-$LINES.done"
fi

run() {  # label, then the command
  local label=$1; shift
  for _ in $(seq "$REPS"); do
    /usr/bin/time -f "$label: %e s wall, %M KB peak" "$@" > /dev/null 2>> "$DATA/log.txt" || true
    tail -1 "$DATA/log.txt"
  done
}
: > "$DATA/log.txt"
IN=("$DATA"/interleave0.csv "$DATA"/interleave1.csv "$DATA"/interleave2.csv)
cat "${IN[@]}" > /dev/null
run "interleaving, 1 minute" "$CLI" -q --all-labels --interval 1m -o /dev/null "${IN[@]}"
run "interleaving, no interval" "$CLI" -q --all-labels --interval none -o /dev/null "${IN[@]}"
SEQ=("$DATA"/sequential0.csv "$DATA"/sequential1.csv "$DATA"/sequential2.csv)
cat "${SEQ[@]}" > /dev/null
run "files in sequence, no interval" "$CLI" -q --all-labels --interval none -o /dev/null "${SEQ[@]}"
run "120,000 labels, two files" "$CLI" -q -o /dev/null "$DATA"/wide1.csv "$DATA"/wide2.csv
"$BUILD"/bench/bench_soak
