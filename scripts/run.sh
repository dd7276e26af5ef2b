#!/usr/bin/env bash
# Starts the program from a build folder: the window where one was built and
# a desktop session can show it, otherwise the batch front end on the shipped
# example files.
set -euo pipefail
build=${1:-build/release}
if [ -x "$build/ui/korvane" ]; then
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    exec "$build/ui/korvane"
  fi
  echo "No desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set): running korvane-cli on the example loggers instead."
fi
exec "$build/cli/korvane-cli" --labels examples/templates/all-loggers.csv --preview -o build/examples-aligned.csv examples/*.csv
