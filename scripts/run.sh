#!/usr/bin/env bash
# Starts the main program from a build tree: for now the code generator on a sample.
set -euo pipefail
bin="${1:-build/default}/bin"
exec "$bin/msgbox-codegen" --step 3 --icon 32 --buttons 3 --prompt "Save changes?" --title "Editor"
