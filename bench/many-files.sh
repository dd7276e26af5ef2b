#!/usr/bin/env bash
# Many small files: korvane-cli reading 100, 5,000 and 100,000 files of one
# reading each (a logger that writes one file per reading), with the default
# threads (every core) and with --threads 1, alternating run by run. Prints
# the median wall time of each and their ratio; the target is that the
# default threads take at most 1.05 x the time of one thread. Checks that
# both write the same bytes.
#
# usage: bench/many-files.sh [ROUNDS] [COUNTS...]   (default 5 rounds of 100 5000 100000)
# Environment: DATA (default /tmp/korvane-many-files), BUILD (default build/release).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-5}
shift || true
COUNTS=("$@")
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(100 5000 100000)
DATA=${DATA:-/tmp/korvane-many-files}
BUILD=${BUILD:-$ROOT/build/release}
export TZ=UTC
# 100,000 file names on one command line: room for them (the kernel allows a
# quarter of the stack limit, at most 6 MiB).
ulimit -s 65536

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON > /dev/null
cmake --build "$BUILD" -j 2 --target korvane-cli > /dev/null
CLI=$BUILD/cli/korvane-cli

for count in "${COUNTS[@]}"; do
  folder=$DATA/$count
  [ -f "$folder/.done" ] && continue
  rm -rf "$folder"
  mkdir -p "$folder"
  /usr/bin/python3 - "$folder" "$count" <<'PY'
import datetime, sys
folder, count = sys.argv[1], int(sys.argv[2])
start = datetime.datetime(2024, 1, 1)
for k in range(count):
    t = start + datetime.timedelta(minutes=k, seconds=k % 50)
    with open(f"{folder}/r{k:06d}.csv", "w", newline="") as f:
        f.write("Date,Time,AirT,RH,Batt\r\n")
        f.write(t.strftime("%m/%d/%Y,%H:%M:%S") + f",{k % 40 - 10}.25,{k % 97},12.{k % 10}\r\n")
PY
  touch "$folder/.done"
done

# Wall seconds of one run in $folder, its output in the file $1.
timed() {
  local out=$1; shift
  local t0 t1
  t0=$(date +%s.%N)
  (cd "$folder" && "$CLI" -q "$@" -o "$out" r*.csv)
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== $(nproc) cores, $ROUNDS rounds, default threads and --threads 1 alternating"
printf '%8s  %12s  %12s  %8s  %s\n' files "default s" "1 thread s" ratio "target <= 1.05"
for count in "${COUNTS[@]}"; do
  folder=$DATA/$count
  cat "$folder"/r*.csv > /dev/null  # into the page cache
  timed "$DATA/warm.csv" > /dev/null
  all=() one=()
  for round in $(seq "$ROUNDS"); do
    if [ $((round % 2)) -eq 1 ]; then
      all+=("$(timed "$DATA/all.csv")")
      one+=("$(timed "$DATA/one.csv" --threads 1)")
    else
      one+=("$(timed "$DATA/one.csv" --threads 1)")
      all+=("$(timed "$DATA/all.csv")")
    fi
  done
  cmp -s "$DATA/all.csv" "$DATA/one.csv" || { echo "$count files: the outputs differ" >&2; exit 1; }
  a=$(printf '%s\n' "${all[@]}" | median)
  o=$(printf '%s\n' "${one[@]}" | median)
  awk -v n="$count" -v a="$a" -v o="$o" \
    'BEGIN { r = a / o; printf "%8d  %12.3f  %12.3f  %8.3f  %s\n", n, a, o, r, (r <= 1.05 ? "yes" : "no") }'
done
