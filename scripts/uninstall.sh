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
# The prefix as cmake writes it in the list: absolute, without "." or ".."
# parts or a closing slash; symbolic links are not followed.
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
removed=0
outside=0
while IFS= read -r file || [[ -n $file ]]; do
  [[ -n $file ]] || continue
  if [[ $file != "$prefix"/* ]]; then
    outside=$((outside + 1))
  elif [[ -f $file || -L $file ]]; then
    rm -f -- "$file"
    removed=$((removed + 1))
  fi
done < "$list"
echo "Removed $removed files under $prefix; left alone $outside files of the list that are not under it."
