#!/usr/bin/env bash
# Starts the program from a build folder: the window where one was built,
# otherwise the batch front end on the shipped example files.
set -euo pipefail
build=${1:-build/release}
if [ -x "$build/ui/korvane" ]; then
  exec "$build/ui/korvane"
fi
exec "$build/cli/korvane-cli" --labels examples/templates/all-loggers.csv --preview -o build/examples-aligned.csv examples/*.csv
