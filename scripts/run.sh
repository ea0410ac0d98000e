#!/usr/bin/env bash
# Installs what is missing, builds, and starts KX4700 on a demo working folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -- -j"$(nproc)"

demo="${KX_DEMO_FOLDER:-$HOME/KX4700/MYYNTI_demo}"
mkdir -p "$demo"
# A new demo folder gets the demo company as its first company; an existing
# one keeps its data. (A new folder without it would get an empty starter
# company of the kind its name gives, "MYYNTI" the invoicing one.)
# A folder named for the English invoicing program ("Invoicing_demo") gets
# the English demo company and opens in the English edition.
case "$(basename "$demo" | tr '[:upper:]' '[:lower:]')" in
  *invoicing*) company=INVOI_demo.mdb; first=Invoice001.mdb; locale=en_GB.UTF-8 ;;
  *) company=LASKU_demo.mdb; first=Laskut001.mdb; locale=fi_FI.UTF-8 ;;
esac
if ! ls "$demo"/*.mdb >/dev/null 2>&1; then
  cp "$build/bin/data/demo/$company" "$demo/$first"
  chmod u+w "$demo/$first"
fi
cd "$demo"
# The Finnish edition expects Finnish regional settings (dates 31.12.2003,
# decimal comma), the English one British ones; the demo runs with them
# unless told otherwise.
exec env LC_ALL="${KX_DEMO_LOCALE:-$locale}" "$build/bin/kx4700" "$@"
