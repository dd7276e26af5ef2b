#!/usr/bin/env bash
# Reads thousands of generated loggers' exports (tests/support/export_generator.h:
# random combinations of delimiters, quoting, decimal commas, digits grouped
# by each mark (comma, point, spaces, apostrophe), whole readings, line ends,
# preambles, index and text columns, units, group and settings rows, label
# rows shorter than the data or split on another delimiter, repeated labels,
# channels before the timestamp, six timestamp forms, whitespace-aligned
# columns with blank cells, quoted labels and text over two lines, the label
# row again mid-file or past the first 64 KiB) and prints how many read
# right, read wrong with a warning, or were refused. The run fails when any
# file is read wrong in silence or its ledger does not add up.
#
# usage: bench/generated-exports.sh [COUNT]      (default 10000)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${1:-10000}
cd "$ROOT"
make deps >/dev/null
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON >/dev/null
cmake --build build/test --target test_input >/dev/null
KORVANE_GENERATED_EXPORTS=$COUNT build/test/tests/test_input --gtest_filter='GeneratedExports.*' --gtest_brief=1
