#!/usr/bin/env bash
# Whole-job benchmark: the alignment job of ../shared/bench/JOB.md done by
# korvane-cli (one thread, and every core) and by its peers (pandas, DuckDB,
# Polars) on the same data, beside the parse floor (../shared/bench/floor.cpp:
# block read, split and number conversion on one core, nothing else). Every
# command runs once per round, in turn, for REPS rounds; the table shows the
# medians of wall time, CPU time and peak memory. Checks that Korvane's
# output is byte-identical to the reference (peers/ref.py --crlf-spaced) with
# any number of threads and counts the cells where each peer differs.
#
# Then two more measurements of korvane-cli on every core, each alternating
# with the plain data in REPS rounds: the same data written with quoted
# fields, semicolons and decimal commas (its output must equal the plain
# data's), and, for large, four times the data (large4).
#
# usage: bench/whole-job.sh [large|small|tiny]     (default large)
# Environment: SHARED (the bench folder, default ../shared/bench beside the
# repository), DATA (default /tmp/bench-data), PEERS (default /tmp/bench-peers),
# OUT (default build/whole-job), REPS (rounds, default 5), PEER_REPS (rounds
# that include the peers, default REPS), SCALE=0 skips the large4 measurement.
# Everything missing is installed and built.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHARED=${SHARED:-$(cd "$ROOT/../shared/bench" && pwd)}
SIZE=${1:-large}
DATA_ROOT=${DATA:-/tmp/bench-data}
REPS=${REPS:-5}
PEER_REPS=${PEER_REPS:-$REPS}
source "$ROOT/bench/bench-data.sh"
OUT=${OUT:-$ROOT/build/whole-job}/$SIZE
BUILD=$ROOT/build/release
CORES=$(nproc)
export TZ=UTC PEERS=${PEERS:-/tmp/bench-peers}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

echo "== tools, peers and build"
"$ROOT/scripts/install-deps.sh"
if [ ! -x /usr/bin/time ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq time
fi
"$SHARED/setup-peers.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF > /dev/null
cmake --build "$BUILD" -j 2 --target korvane-cli
CLI=$BUILD/cli/korvane-cli
mkdir -p "$OUT"
FLOOR=$OUT/floor
g++ -O2 -std=c++20 -o "$FLOOR" "$SHARED/floor.cpp"

echo "== data ($SIZE)"
make_bench_data
IN=("$DATA"/logger*.csv)
megabytes() { cat "$@" | wc -c | awk '{printf "%.1f", $1 / 1e6}'; }
MB=$(megabytes "${IN[@]}")

# The same lines with every field quoted, ';' between fields and decimal commas.
QUOTED=$DATA/quoted
if [ ! -f "$QUOTED/.done" ]; then
  mkdir -p "$QUOTED"
  for f in "${IN[@]}"; do
    sed -e 's/,/;/g' -e 's/\./,/g' -e 's/[^;]*/"&"/g' "$f" > "$QUOTED/$(basename "$f")"
  done
  touch "$QUOTED/.done"
fi
QIN=("$QUOTED"/logger*.csv)

labels_of() { for f in "$@"; do printf '%s\n' --labels "$f"; done; }
mapfile -t LABELS < <(labels_of "${IN[@]}")
mapfile -t QLABELS < <(labels_of "${QIN[@]}")

# The command line of each measured command, into the array argv.
command_of() {
  case $1 in
    korvane1) argv=("$CLI" --threads 1 "${LABELS[@]}" -o "$OUT/korvane1.csv" "${IN[@]}") ;;
    korvane)  argv=("$CLI" --threads "$CORES" "${LABELS[@]}" -o "$OUT/korvane.csv" "${IN[@]}") ;;
    floor)    argv=("$FLOOR" "${IN[@]}") ;;
    pandas)   argv=(/usr/bin/python3 "$SHARED/peers/align_pandas.py" "${IN[@]}" "$OUT/pandas.csv") ;;
    duckdb)   argv=(node "$SHARED/peers/align_duckdb.mjs" "${IN[@]}" "$OUT/duckdb.csv") ;;
    polars)   argv=(node "$SHARED/peers/align_polars.mjs" "${IN[@]}" "$OUT/polars.csv") ;;
    quoted)   argv=("$CLI" --threads "$CORES" "${QLABELS[@]}" -o "$OUT/quoted.csv" "${QIN[@]}") ;;
    scale)    argv=("$CLI" --threads "$CORES" "${SCALE_LABELS[@]}" -o "$OUT/scale.csv" "${SCALE_IN[@]}") ;;
  esac
}

# Runs `tool` once more: wall, CPU and peak KiB appended to $OUT/<tool>.times.
timed() {
  command_of "$1"
  /usr/bin/time -o "$OUT/$1.time" -f '%e %U %S %M' "${argv[@]}" > /dev/null 2> "$OUT/$1.log" ||
    { echo "$1 failed, see $OUT/$1.log" >&2; exit 1; }
  awk '{print $1, $2 + $3, $4}' "$OUT/$1.time" >> "$OUT/$1.times"
}

# Median of column `column` (1 wall, 2 CPU, 3 peak KiB) of a tool's runs.
median() {
  cut -d' ' -f"$2" "$OUT/$1.times" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

# REPS rounds of the given tools, in turn.
rounds() {
  local reps=$1
  shift
  for tool in "$@"; do rm -f "$OUT/$tool.times"; done
  for ((round = 1; round <= reps; ++round)); do
    echo "   round $round of $reps: $*"
    for tool in "$@"; do timed "$tool"; done
  done
}

echo "== whole job: $REPS rounds ($MB MB in, $CORES cores)"
cat "${IN[@]}" > /dev/null   # the data in the page cache, as for the peer figures
TOOLS=(korvane1 korvane floor pandas duckdb polars)
if [ "$PEER_REPS" -lt "$REPS" ]; then
  rounds "$REPS" korvane1 korvane floor
  mv "$OUT/korvane1.times" "$OUT/korvane1.keep"; mv "$OUT/korvane.times" "$OUT/korvane.keep"
  mv "$OUT/floor.times" "$OUT/floor.keep"
  rounds "$PEER_REPS" pandas duckdb polars
  for tool in korvane1 korvane floor; do mv "$OUT/$tool.keep" "$OUT/$tool.times"; done
else
  rounds "$REPS" "${TOOLS[@]}"
fi

echo "== agreement with peers/ref.py"
/usr/bin/python3 "$SHARED/peers/ref.py" --crlf-spaced "${IN[@]}" "$OUT/ref-crlf.csv"
# The peers' layout (LF, no space before the values) from the same reference.
sed -e 's/\r$//' -e 's/^\([^,]*,[^,]*,\) /\1/' "$OUT/ref-crlf.csv" > "$OUT/ref.csv"
# Polars' writer has no field width: put back the space that %5.2f gives values in [0, 10).
sed -E 's/,([0-9]\.)/, \1/g' "$OUT/polars.csv" > "$OUT/polars.padded.csv"
declare -A AGREE
agreement() {   # reference, output -> "byte-identical" or the differing cells by cause
  if cmp -s "$1" "$2"; then echo "byte-identical"; return; fi
  /usr/bin/python3 "$SHARED/compare.py" "$1" "$2" "${IN[@]}" > "$2.compare"
  awk '/^cells [0-9]/ {d = $4}
       /^differing cells by cause/ {sub(/^differing cells by cause: /, ""); gsub(/[{}\047]/, ""); c = $0}
       END {printf "%s cells differ (%s)", d, c}' "$2.compare"
}
AGREE[korvane1]=$(agreement "$OUT/ref-crlf.csv" "$OUT/korvane1.csv")
AGREE[korvane]=$(agreement "$OUT/ref-crlf.csv" "$OUT/korvane.csv")
AGREE[floor]="(no output)"
AGREE[pandas]=$(agreement "$OUT/ref.csv" "$OUT/pandas.csv")
AGREE[duckdb]=$(agreement "$OUT/ref.csv" "$OUT/duckdb.csv")
AGREE[polars]=$(agreement "$OUT/ref.csv" "$OUT/polars.padded.csv")

declare -A NAME=([korvane1]="korvane-cli, 1 thread" [korvane]="korvane-cli, $CORES threads" [floor]="parse floor"
                 [pandas]="pandas" [duckdb]="DuckDB" [polars]="Polars")
echo
echo "== whole job, $SIZE: $MB MB in, TZ=UTC, medians of $REPS rounds ($PEER_REPS for the peers)"
printf '%-24s %8s %8s %9s  %s\n' tool wall_s cpu_s peak_MiB "output vs ref.py"
for tool in "${TOOLS[@]}"; do
  awk -v t="${NAME[$tool]}" -v w="$(median "$tool" 1)" -v c="$(median "$tool" 2)" -v k="$(median "$tool" 3)" \
    -v a="${AGREE[$tool]}" 'BEGIN {printf "%-24s %8.2f %8.2f %9.1f  %s\n", t, w, c, k / 1024, a}'
done
echo
awk -v k1="$(median korvane1 1)" -v k="$(median korvane 1)" -v f="$(median floor 1)" -v d="$(median duckdb 1)" \
  -v p="$(median pandas 1)" -v m="$(median korvane 3)" 'BEGIN {
  printf "korvane wall / floor wall          = %6.2f  (target <= 1.15)\n", k / f
  printf "duckdb wall / korvane wall         = %6.2f  (target >= 5)\n", d / k
  printf "pandas wall / korvane wall         = %6.2f  (target >= 15)\n", p / k
  printf "korvane peak memory                = %6.1f MiB  (target <= 100)\n", m / 1024
  printf "1 thread wall / all cores wall     = %6.2f  (target >= 1.7)\n", k1 / k
}'

echo
echo "== quoted fields, semicolons and decimal commas ($(megabytes "${QIN[@]}") MB) against the plain data: $REPS rounds"
rounds "$REPS" korvane quoted
cmp -s "$OUT/korvane.csv" "$OUT/quoted.csv" && qsame="the same output" || qsame="OUTPUT DIFFERS"
awk -v q="$(median quoted 1)" -v k="$(median korvane 1)" -v s="$qsame" \
  'BEGIN {printf "quoted %.2f s, plain %.2f s: quoted / plain = %.2f  (target <= 1.3), %s\n", q, k, q / k, s}'

if [ "$SIZE" = large ] && [ "${SCALE:-1}" != 0 ]; then
  SCALE_DATA=$(SIZE=large4; DATA=$DATA_ROOT; source "$ROOT/bench/bench-data.sh"; make_bench_data > /dev/null; echo "$DATA")
  SCALE_IN=("$SCALE_DATA"/logger*.csv)
  mapfile -t SCALE_LABELS < <(labels_of "${SCALE_IN[@]}")
  echo
  echo "== large4 ($(megabytes "${SCALE_IN[@]}") MB) against large: $REPS rounds"
  cat "${SCALE_IN[@]}" > /dev/null
  rounds "$REPS" korvane scale
  awk -v s="$(median scale 1)" -v k="$(median korvane 1)" -v sm="$(median scale 3)" -v km="$(median korvane 3)" \
    'BEGIN {printf "large4 %.2f s, large %.2f s: large4 / large = %.2f  (target <= 4.2); peak %.1f MiB against %.1f MiB\n",
            s, k, s / k, sm / 1024, km / 1024}'
fi

status=0
for tool in korvane1 korvane; do
  if [ "${AGREE[$tool]}" != "byte-identical" ]; then
    echo "$tool's output differs from ref.py --crlf-spaced, see $OUT/$tool.csv.compare" >&2
    status=1
  fi
done
[ "$qsame" = "the same output" ] || { echo "the quoted data's output differs from the plain data's" >&2; status=1; }
exit $status
