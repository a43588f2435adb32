#!/usr/bin/env bash
# Makes the Debian package of this build with CPack into an emptied folder, the one package the
# other package tests then read.
#   make_package.sh <cpack> <CPackConfig.cmake> <folder>
set -euo pipefail
cpack=$1 config=$2 dir=$3
rm -rf "$dir"
mkdir -p "$dir"
"$cpack" --config "$config" -B "$dir"
shopt -s nullglob
debs=("$dir"/aligno_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: CPack made ${#debs[@]} packages named aligno_*.deb in $dir" >&2; exit 1; }
echo "made ${debs[0]}"
