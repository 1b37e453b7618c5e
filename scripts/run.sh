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
"$bin/TolvaMsgBox"
exec "$bin/host-ide" --connect TolvaMsgBox.clsConnector
