# Sourced by the benchmark scripts: makes the generated logger files of one
# size (tiny, small, large, or large4: four times large's lines) in
# $DATA/<size>, once.
# Needs SHARED (the shared bench folder) and SIZE; sets DATA.

case $SIZE in
  tiny)  GEN_ARGS="--files 3 --lines 2000 --channels 4 --seed 7" ;;
  small) GEN_ARGS="--files 3 --lines 200000 --channels 8 --seed 1" ;;
  large) GEN_ARGS="--files 3 --lines 2000000 --channels 8 --seed 1" ;;
  large4) GEN_ARGS="--files 3 --lines 8000000 --channels 8 --seed 1" ;;
  *) echo "unknown size '$SIZE': use large, small, tiny or large4" >&2; exit 2 ;;
esac
DATA=${DATA:-/tmp/bench-data}/$SIZE

make_bench_data() {
  [ -f "$DATA/.done" ] || { /usr/bin/python3 "$SHARED/gen.py" $GEN_ARGS --out "$DATA" && touch "$DATA/.done"; }
}
