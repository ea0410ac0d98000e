#!/usr/bin/env bash
# Installs what is missing, builds, and starts KX4700 on a demo working folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -- -j"$(nproc)"

demo="${KX_DEMO_FOLDER:-$HOME/KX4700/MYYNTI_demo}"
# A new demo folder gets the demo company of the kind its name gives (the
# first five letters: KIRJA, BOOKK, MYYNT, ... INVOI), under the name the
# program looks for; an existing company is kept. The tool tells the kind's
# edition: the Finnish one expects Finnish regional settings (dates
# 31.12.2003, decimal comma), the English one British ones, and the demo runs
# with them unless told otherwise.
edition=$("$build/bin/kx_demo_folder" "$demo" "$build/bin/data")
case "$edition" in
  UK) locale=en_GB.UTF-8 ;;
  *) locale=fi_FI.UTF-8 ;;
esac
cd "$demo"
exec env LC_ALL="${KX_DEMO_LOCALE:-$locale}" "$build/bin/kx4700" "$@"
