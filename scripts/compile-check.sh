#!/usr/bin/env bash
# Compiles every source and test file with the other compiler than the test
# build's (GCC unless KX_CHECK_CC and KX_CHECK_CXX say otherwise), checking
# only that the code compiles: nothing is generated or linked, so the check
# costs a fraction of a build. The test build (Clang) compiles each file on
# its own; this one, by default, in the unity batches a release build uses
# (KX_CHECK_UNITY=OFF compiles each file alone here too). Together they keep
# both compilers and both layouts in use on every change.
# KX_CHECK_DIR names the folder it configures (default build-check).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="${KX_CHECK_DIR:-$here/build-check}"
jobs="${KX_JOBS:-$(nproc)}"

CC="${KX_CHECK_CC:-gcc}" CXX="${KX_CHECK_CXX:-g++}" cmake -S "$here" -G Ninja -B "$dir" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DCMAKE_C_FLAGS_DEBUG=-g0 \
  -DKX_UNITY="${KX_CHECK_UNITY:-ON}" -DKX_PCH=ON -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCH=ON >/dev/null
# The precompiled headers and the generated moc sources are what the files
# need before they can be compiled.
mapfile -t prereq < <(ninja -C "$dir" -t targets all | awk -F: '{ print $1 }' |
  grep -E '(^[^/]*_autogen|cmake_pch\.hxx\.(gch|pch))$' || true)
ninja -C "$dir" -j"$jobs" "${prereq[@]}" >/dev/null

# Every compile command of the project's own files (or of the unity batches
# made of them), its output swapped for a syntax check; moc's generated
# batches are Qt's code, not ours.
python3 - "$dir" "$here" "$jobs" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
build, source, jobs = os.path.realpath(sys.argv[1]), sys.argv[2], int(sys.argv[3])

def ours(path):
    path = os.path.realpath(path)
    if path.startswith(build + "/"):
        return "/Unity/unity_" in path
    return path.startswith(source + "/") and path.endswith(".cpp") and "/build" not in path[len(source):]

entries = [e for e in json.load(open(f"{build}/compile_commands.json")) if ours(e["file"])]

def check(e):
    args, out, skip = shlex.split(e["command"]), [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT"):
            skip = True
        elif a not in ("-MD", "-c"):
            out.append(a)
    r = subprocess.run(out + ["-fsyntax-only"], cwd=e["directory"], capture_output=True, text=True)
    return e["file"], r.returncode, r.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for name, rc, err in pool.map(check, entries):
        if rc != 0:
            failed += 1
            print(f"compile-check: {os.path.relpath(name, source)} does not compile:\n{err}", file=sys.stderr)
print(f"compile-check: {len(entries) - failed} of {len(entries)} compile commands pass")
sys.exit(1 if failed else 0)
PY
