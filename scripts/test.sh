#!/usr/bin/env bash
# Installs what is missing, builds with Clang, AddressSanitizer and UBSan,
# compiling every file on its own, checks that GCC compiles the same code in
# unity batches, and runs every test. ctest's summary comes last, then the
# time each step took.
# KX_BUILD_DIR names another build folder than build-test; KX_UNITY=ON
# batches the test build's files (faster, but a file that leans on its
# neighbour in a batch goes unnoticed); KX_TEST_CC and KX_TEST_CXX name
# another compiler for the test build; KX_CHECK=OFF skips GCC's check.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

# The wall and CPU time (user + system, of every process the step ran) of
# the build and of the tests, printed at the end so each run shows its budget.
budget=()
timed() {
  local label=$1 start end status=0
  shift
  local -a before after
  cpu_seconds before
  start=$(date +%s.%N)
  "$@" || status=$?
  end=$(date +%s.%N)
  cpu_seconds after
  budget+=("$(awk -v l="$label" -v s="$start" -v e="$end" -v u0="${before[0]}" -v u1="${after[0]}" \
    -v s0="${before[1]}" -v s1="${after[1]}" 'BEGIN {
      printf "%-6s wall %7.1f min   cpu %7.1f min (user %.1f, system %.1f)",
        l, (e - s) / 60, (u1 - u0 + s1 - s0) / 60, (u1 - u0) / 60, (s1 - s0) / 60 }')")
  return $status
}
# The user and system seconds of this shell's finished children, into the
# array named by $1. bash's times runs in this shell (a subshell would count
# its own children, none), hence the file.
cpu_seconds() {
  local file
  file=$(mktemp)
  times >"$file"
  read -r -a "$1" < <(tail -n 1 "$file" | awk '{
    split($1, u, "m"); split($2, s, "m");
    printf "%.2f %.2f\n", u[1] * 60 + u[2], s[1] * 60 + s[2] }')
  rm -f "$file"
}
print_budget() {
  local line
  for line in "${budget[@]}"; do echo "budget: $line"; done
}

# The budget is told however the run ends, a failed build or check too.
trap print_budget EXIT

build="${KX_BUILD_DIR:-$here/build-test}"
# Clang builds the tests: the sanitizers are at home there, and with the
# shared precompiled header it compiles every file on its own for less than
# GCC's unity batches cost; scripts/compile-check.sh then has GCC compile the
# same code, so both compilers see every change. The benchmarks are built
# too: each runs as a test in its small mode (label "bench"), so a benchmark
# whose work breaks fails the run; their timings stay with scripts/bench.sh.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON -DKX_BUILD_TESTS=ON \
  -DCMAKE_C_COMPILER="${KX_TEST_CC:-clang}" -DCMAKE_CXX_COMPILER="${KX_TEST_CXX:-clang++}" \
  -DKX_BUILD_BENCH=ON -DKX_UNITY="${KX_UNITY:-OFF}" >/dev/null
# The sanitizer build takes about 9 GB; a disk nearer full than that fails at
# some link with only "Disk full?", so the space is told before the build and
# what the build took after it.
free_kb=$(df -Pk "$build" | awk 'NR == 2 { print $4 }')
echo "disk: $((free_kb / 1024 / 1024)) GB free beside $build"
if ((free_kb < 10 * 1024 * 1024)); then
  echo "disk: warning: under 10 GB free; the build may run out of space" >&2
fi
timed build cmake --build "$build" -- -j"${KX_JOBS:-$(nproc)}"
budget+=("disk   build folder $(du -sh "$build" | cut -f1)")
if [ "${KX_CHECK:-ON}" != OFF ]; then
  KX_CHECK_DIR="${KX_CHECK_DIR:-$build-check}" timed check bash "$here/scripts/compile-check.sh"
fi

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
trap 'stop_server; print_budget' EXIT
trap 'exit 130' INT TERM

cd "$build"
timed tests ctest --output-on-failure -j"${KX_JOBS:-$(nproc)}" --timeout 300
