#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each:
#   scripts/fuzz.sh <build dir> [seconds per target]
# Each target starts from its checked-in seed corpus (fuzz/corpus/<target>,
# never written to) and keeps what it finds in <build dir>/corpus/<target>.
# A crash, a leak, a time-out or a failed check stops the run with the
# failing input saved in <build dir>/artifacts/<target>/.
set -euo pipefail

build=${1:?usage: scripts/fuzz.sh <build dir> [seconds per target]}
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
targets=("$build"/bin/*_fuzz)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets in $build/bin" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [[ -d "$source_dir/fuzz/corpus/${name%_fuzz}" ]] && seeds=("$source_dir/fuzz/corpus/${name%_fuzz}")
  echo "== $name: ${seconds}s"
  "$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1
done
