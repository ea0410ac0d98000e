#!/usr/bin/env bash
# Installs every Debian package that building, running and testing KX4700 needs.
# Safe to run again: apt-get update runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git mold
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev libqt6pdfwidgets6
  libsqlite3-dev sqlite3
  libzip-dev zip unzip
  libxml2-dev libxml2-utils libxslt1-dev
  libssl-dev openssl
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  unixodbc unixodbc-dev odbc-mariadb mariadb-server mariadb-client
  libxlsxwriter-dev libzint-dev
  xvfb xauth imagemagick fonts-dejavu-core
  poppler-utils qpdf zbar-tools qt6-image-formats-plugins
  python3-aiosmtpd xdg-utils desktop-file-utils
  qt6-translations-l10n adwaita-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
