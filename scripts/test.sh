#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test. ctest's summary is the last thing printed.
# KX_BUILD_DIR names another build folder than build-test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

build="${KX_BUILD_DIR:-$here/build-test}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON -DKX_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -- -j"${KX_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# The server-database tests get a MariaDB of their own on a private socket
# (KX_TEST_MARIADB_SOCKET and the rest); it is stopped and its folder removed
# when this script ends, whether the tests pass, fail or are interrupted.
server_env=$(bash "$here/scripts/mariadb-test-server.sh" start)
eval "$server_env"
stop_server() { bash "$here/scripts/mariadb-test-server.sh" stop "$KX_TEST_MARIADB_DIR" || true; }
trap stop_server EXIT
trap 'exit 130' INT TERM

cd "$build"
ctest --output-on-failure -j"${KX_JOBS:-$(nproc)}" --timeout 300
