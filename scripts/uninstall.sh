#!/usr/bin/env bash
# Removes what `cmake --install` copied into one prefix: the files of its list
# (build/default/install_manifest.txt, or the list given) that lie under that
# prefix, and nothing else. A line naming a file elsewhere (an install into
# another prefix, a package's /usr) is left alone and counted.
#   bash scripts/uninstall.sh PREFIX [LIST]
set -euo pipefail
if [[ $# -lt 1 || $# -gt 2 || -z $1 ]]; then
  echo "usage: uninstall.sh PREFIX [LIST]   (LIST: build/default/install_manifest.txt)" >&2
  exit 2
fi
# Paths are compared with their "." and ".." parts worked out and without a
# closing slash; symbolic links are not followed. (cmake writes the prefix as
# it was given, made absolute.)
prefix=$(realpath -ms -- "$1")
list=${2:-build/default/install_manifest.txt}
if [[ $prefix == / ]]; then
  echo "uninstall.sh: the prefix / would take every file of the list; give the folder that you installed to" >&2
  exit 2
fi
if [[ ! -r $list ]]; then
  echo "uninstall.sh: cannot read the install list $list" >&2
  exit 1
fi
files=()
while IFS= read -r file || [[ -n $file ]]; do
  [[ -z $file ]] || files+=("$file")
done < "$list"
removed=0
outside=0
if ((${#files[@]})); then
  mapfile -t normal < <(realpath -ms -- "${files[@]}")
  for i in "${!files[@]}"; do
    if [[ ${normal[i]} != "$prefix"/* ]]; then
      outside=$((outside + 1))
    elif [[ -f ${files[i]} || -L ${files[i]} ]]; then
      rm -f -- "${files[i]}"
      removed=$((removed + 1))
    fi
  done
fi
echo "Removed $removed files under $prefix; left alone $outside files of the list that are not under it."
