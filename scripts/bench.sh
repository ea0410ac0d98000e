#!/usr/bin/env bash
# Builds a Release build with the benchmarks and runs them: the grid fill, the
# data layer, then the report engine. The data layer prints its time against the
# raw engine for the same work (snapshot read, AddNew, 100,000 journal rows
# through execute) and a statement's translation the first time and again; the
# report engine its time against reading the same rows, the growth of a list
# to PDF and the one-page invoice form against the raw painter. Google
# Benchmark's own options pass through to the data layer's run, e.g.
# --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for
# medians on a busy machine. The Finvoice writer prints its time per invoice and its growth ratio,
# the batch invoice run its ms per invoice and growth, the reference-payment
# booking its µs per payment, growth and the 2,200-payment time, the usage
# statistics its time against the raw grouped count and its growth.
#   KX_BENCH_ROWS  rows per pass (default 1,000,000)
#   KX_BENCH_BUILD build folder (default build-bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

build="${KX_BENCH_BUILD:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_SANITIZE=OFF -DKX_BUILD_TESTS=OFF \
  -DKX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target kx_bench_db kx_bench_grid kx_bench_report kx_bench_finvoice \
  kx_bench_contract kx_bench_reference kx_bench_statistics -- -j"${KX_JOBS:-$(nproc)}"
QT_QPA_PLATFORM=offscreen "$build/bin/kx_bench_grid"
"$build/bin/kx_bench_db" "$@"
QT_QPA_PLATFORM=offscreen "$build/bin/kx_bench_finvoice"
"$build/bin/kx_bench_contract"
"$build/bin/kx_bench_reference"
"$build/bin/kx_bench_statistics"
exec "$build/bin/kx_bench_report"
