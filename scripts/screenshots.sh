#!/usr/bin/env bash
# Takes the README's pictures of every window (docs/*.png) on a virtual X
# server, with the project's fonts, so that they look the same on every machine.
#   bash scripts/screenshots.sh [build folder]
set -euo pipefail
build="${1:-build/default}"
cmake --build "$build" --target tolva-screenshots
# A settings folder of its own: the pictures show the programs as first started,
# and the user's own settings stay as they are.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME="$config" HOME="$config" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/tolva-screenshots" docs
