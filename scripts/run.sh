#!/usr/bin/env bash
# Starts the add-in from a build tree the way a user meets it: the add-in
# registers itself with the host IDE, then the host IDE starts with the add-in
# connected and one code window open. Choose "Tolva Message Box Wizard..." in
# the host's Add-Ins menu to open the wizard.
set -euo pipefail
bin="${1:-build/default}/bin"
for program in TolvaMsgBox host-ide; do
  if [[ ! -x "$bin/$program" ]]; then
    echo "run.sh: $bin/$program is missing; build first (make build)." >&2
    exit 1
  fi
done
# It says what it did; when VB.INI cannot be written the host IDE still
# connects the add-in for this run (--connect).
"$bin/TolvaMsgBox" || echo "run.sh: the add-in is connected for this run only." >&2
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # No desktop session (a server or a container): the windows still run, on a
  # virtual X server, so the programs can be reached with tools such as xdotool.
  echo "run.sh: no display found; starting the host IDE on a virtual X server (xvfb-run)." >&2
  echo "run.sh: set DISPLAY to see its windows. Stop it with Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/host-ide" --connect TolvaMsgBox.clsConnector
fi
exec "$bin/host-ide" --connect TolvaMsgBox.clsConnector
