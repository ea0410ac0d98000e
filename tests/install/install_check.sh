#!/usr/bin/env bash
# The installed program: cmake --install into a scratch prefix, the desktop
# entries valid, and the installed program, started by its launcher in a new
# working folder, makes that kind's starter company from the installed data.
#   install_check.sh <build folder>
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/usr/local"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install check: $*" >&2; exit 1; }
[ -x "$prefix/bin/kx4700" ] || fail "no bin/kx4700"
[ -x "$prefix/bin/kx4700-open" ] || fail "no bin/kx4700-open"
[ -d "$prefix/share/kx4700/data/templates" ] || fail "no share/kx4700/data/templates"
[ -f "$prefix/share/icons/hicolor/scalable/apps/kx4700.svg" ] || fail "no icon"
ls "$prefix"/share/doc/kx4700/*.pdf >/dev/null 2>&1 || fail "no guides in share/doc/kx4700"
entries=("$prefix"/share/applications/*.desktop)
[ "${#entries[@]}" -eq 11 ] || fail "${#entries[@]} desktop entries, not one per program kind (11)"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "${entries[@]}" || fail "a desktop entry does not validate"
fi
grep -q '^Exec=kx4700-open MYYNTILASKUT$' "$prefix/share/applications/fi.kx4700.myyntilaskutus.desktop" ||
  fail "the invoicing entry does not open its folder"

# Nothing of the build tree is beside the installed program: the data must
# be found through the installed layout.
[ ! -e "$prefix/bin/data" ] || fail "data beside bin/kx4700"
export HOME="$scratch/home" KX4700_HOME="$scratch/home/KX4700"
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The program waits for its user: it is stopped once the starter company is
# there, or after 30 seconds without one.
"$prefix/bin/kx4700-open" MYYNTILASKUT >"$scratch/run.log" 2>&1 &
program=$!
for _ in $(seq 60); do
  [ -f "$KX4700_HOME/MYYNTILASKUT/Laskut001.mdb" ] && break
  sleep 0.5
done
sleep 1
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -f "$KX4700_HOME/MYYNTILASKUT/Laskut001.mdb" ] ||
  { cat "$scratch/run.log" >&2; fail "the installed program made no starter company in a new folder"; }
echo "install check: installed under $prefix, 11 desktop entries, the starter company made"
