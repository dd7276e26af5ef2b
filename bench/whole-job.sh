#!/usr/bin/env bash
# Whole-job benchmark: the alignment job of ../shared/bench/JOB.md done by
# korvane-cli and by its peers (pandas, DuckDB, Polars) on the same data, in
# one run. Checks that Korvane's output is byte-identical to the reference
# (peers/ref.py --crlf-spaced), counts the cells where each peer differs from
# the reference, and prints wall time, CPU time and peak memory side by side.
#
# usage: bench/whole-job.sh [large|small|tiny]     (default large)
# Environment: SHARED (the bench folder, default ../shared/bench beside the
# repository), DATA (default /tmp/bench-data), PEERS (default /tmp/bench-peers),
# OUT (default build/whole-job). Everything missing is installed and built.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHARED=${SHARED:-$(cd "$ROOT/../shared/bench" && pwd)}
SIZE=${1:-large}
source "$ROOT/bench/bench-data.sh"
OUT=${OUT:-$ROOT/build/whole-job}/$SIZE
BUILD=$ROOT/build/release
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

echo "== data ($SIZE)"
make_bench_data
IN=("$DATA"/logger*.csv)
MB=$(cat "${IN[@]}" | wc -c | awk '{printf "%.1f", $1 / 1e6}')
mkdir -p "$OUT"

LABELS=()
for f in "${IN[@]}"; do LABELS+=(--labels "$f"); done
# The command line of each tool, into the array argv.
command_of() {
  case $1 in
    korvane) argv=("$CLI" "${LABELS[@]}" -o "$OUT/korvane.csv" "${IN[@]}") ;;
    pandas)  argv=(/usr/bin/python3 "$SHARED/peers/align_pandas.py" "${IN[@]}" "$OUT/pandas.csv") ;;
    duckdb)  argv=(node "$SHARED/peers/align_duckdb.mjs" "${IN[@]}" "$OUT/duckdb.csv") ;;
    polars)  argv=(node "$SHARED/peers/align_polars.mjs" "${IN[@]}" "$OUT/polars.csv") ;;
  esac
}
TOOLS=(korvane pandas duckdb polars)

echo "== one timed run each ($MB MB in, $(nproc) cores)"
cat "${IN[@]}" > /dev/null   # the data in the page cache, as for the peer figures
for tool in "${TOOLS[@]}"; do
  echo "   $tool"
  command_of "$tool"
  /usr/bin/time -o "$OUT/$tool.time" -f '%e %U %S %M' "${argv[@]}" > /dev/null 2> "$OUT/$tool.log" ||
    { echo "$tool failed, see $OUT/$tool.log" >&2; exit 1; }
done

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
AGREE[korvane]=$(agreement "$OUT/ref-crlf.csv" "$OUT/korvane.csv")
AGREE[pandas]=$(agreement "$OUT/ref.csv" "$OUT/pandas.csv")
AGREE[duckdb]=$(agreement "$OUT/ref.csv" "$OUT/duckdb.csv")
AGREE[polars]=$(agreement "$OUT/ref.csv" "$OUT/polars.padded.csv")

echo
echo "== whole job, $SIZE: $MB MB in, TZ=UTC, one run each"
printf '%-8s %8s %8s %9s %7s  %s\n' tool wall_s cpu_s peak_MiB MB/s "output vs ref.py"
for tool in "${TOOLS[@]}"; do
  read -r wall user sys kib < "$OUT/$tool.time"
  awk -v t="$tool" -v w="$wall" -v u="$user" -v s="$sys" -v k="$kib" -v mb="$MB" -v a="${AGREE[$tool]}" \
    'BEGIN {printf "%-8s %8.2f %8.2f %9.1f %7.1f  %s\n", t, w, u + s, k / 1024, (w > 0 ? mb / w : 0), a}'
done
read -r kw _ _ kk < "$OUT/korvane.time"
read -r pw _ _ pk < "$OUT/pandas.time"
read -r dw _ _ dk < "$OUT/duckdb.time"
read -r _ _ _ lk < "$OUT/polars.time"
echo
awk -v kw="$kw" -v pw="$pw" -v dw="$dw" -v kk="$kk" -v pk="$pk" -v dk="$dk" -v lk="$lk" 'BEGIN {
  lean = pk; if (dk < lean) lean = dk; if (lk < lean) lean = lk
  kw = (kw > 0) ? kw : 0.01
  printf "pandas wall / korvane wall     = %6.1f  (target >= 15)\n", pw / kw
  printf "duckdb wall / korvane wall     = %6.1f  (target >= 2)\n", dw / kw
  printf "leanest peer peak / korvane    = %6.1f  (target >= 3)\n", lean / kk
}'
if [ "${AGREE[korvane]}" != "byte-identical" ]; then
  echo "korvane's output differs from ref.py --crlf-spaced, see $OUT/korvane.csv.compare" >&2
  exit 1
fi
