#!/usr/bin/env bash
# Read-job benchmark: the three logger files of ../shared/bench/JOB.md read
# into one table (labels from their headers, "1 Min", "Average Data") next to
# the parse floor (../shared/bench/floor.cpp: block read, split, parse every
# number), both single-threaded and in the same run, repetitions interleaved.
# Prints the best and median MB/s of each, their ratio, and the peak resident
# memory of one whole read and of the floor program.
#
# usage: bench/read-job.sh [large|small|tiny] [REPETITIONS]   (default large 5)
# Environment: SHARED (default ../shared/bench beside the repository),
# DATA (default /tmp/bench-data), BUILD (default build/release-bench).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHARED=${SHARED:-$(cd "$ROOT/../shared/bench" && pwd)}
SIZE=${1:-large}
REPS=${2:-5}
source "$ROOT/bench/bench-data.sh"
BUILD=${BUILD:-$ROOT/build/release-bench}
export TZ=UTC

make_bench_data
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BENCH=ON -DKORVANE_TESTS=OFF \
  -DKORVANE_UI=OFF > /dev/null
cmake --build "$BUILD" -j 2 --target bench_reader > /dev/null
FLOOR=$BUILD/floor
g++ -O2 -std=c++20 -o "$FLOOR" "$SHARED/floor.cpp"
IN=("$DATA"/logger1.csv "$DATA"/logger2.csv "$DATA"/logger3.csv)
cat "${IN[@]}" > /dev/null   # into the page cache

MB=$(cat "${IN[@]}" | wc -c | awk '{printf "%.1f", $1 / 1e6}')
echo "== $SIZE: $MB MB, $REPS interleaved repetitions (MB/s by wall clock and by CPU time)"
KORVANE_BENCH_DATA=$DATA "$BUILD/bench/bench_reader" --benchmark_repetitions="$REPS" \
  --benchmark_enable_random_interleaving=true --benchmark_format=csv 2> /dev/null | awk -F, -v mb="$MB" '
  function sortdesc(a, k,   i, j, t) {
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] > a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  }
  /^"BM_/ && !/_mean|_median|_stddev|_cv/ {
    gsub(/"/, "", $1); split($1, part, "/"); name = part[1]; k = ++n[name]
    wall[name, k] = mb / ($3 / 1000); cpu[name, k] = mb / ($4 / 1000)
  }
  END {
    for (name in n) {
      k = n[name]
      for (i = 1; i <= k; i++) { w[i] = wall[name, i]; c[i] = cpu[name, i] }
      sortdesc(w, k); sortdesc(c, k)
      bw[name] = w[1]; mw[name] = w[int((k + 1) / 2)]; bc[name] = c[1]; mc[name] = c[int((k + 1) / 2)]
      printf "%-11s wall: best %6.1f median %6.1f MB/s   cpu: best %6.1f median %6.1f MB/s\n", name, bw[name], mw[name], bc[name], mc[name]
    }
    r = "BM_ReadJob"; f = "BM_Floor"
    printf "reader / floor  wall: best %.2f median %.2f   cpu: best %.2f median %.2f   (target >= 0.50)\n", bw[r] / bw[f], mw[r] / mw[f], bc[r] / bc[f], mc[r] / mc[f]
  }'

echo "== peak resident memory (one run each, /usr/bin/time)"
/usr/bin/time -f "floor        %M KiB, %e s wall" "$FLOOR" "${IN[@]}" > /dev/null
KORVANE_BENCH_DATA=$DATA /usr/bin/time -o "$BUILD/read-job.time" -f "reader       %M KiB, %e s wall (one whole read)" \
  "$BUILD/bench/bench_reader" --benchmark_filter=BM_ReadJob --benchmark_min_time=0.01 > /dev/null 2>&1
cat "$BUILD/read-job.time"
