#!/usr/bin/env bash
# Fuzzes one target by hand: scripts/fuzz.sh <name> <seconds> [libFuzzer options...]
#
# Builds fuzz_<name> with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, then runs it for the given time
# on a copy of fuzz/corpus/<name>/ (the kept corpus is never changed). Inputs
# that crash, break a check or reach an internal error are written to
# build/fuzz/findings/<name>/; replay one with
#   build/fuzz/fuzz/fuzz_<name> <file>
# Extra options go to libFuzzer, e.g. -fork=2 -ignore_crashes=1 to go on
# after a finding, or -max_len=8192.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 <name> <seconds> [libFuzzer options...]" >&2
  exit 2
fi
name=$1
seconds=$2
shift 2
if [ ! -f "fuzz/$name.cpp" ]; then
  echo "fuzz.sh: no target fuzz/$name.cpp" >&2
  exit 2
fi

# clang and its runtime libraries (libFuzzer, the sanitizers).
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "fuzz.sh: installing clang and libclang-rt-dev"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-dev >/dev/null
fi

build=build/fuzz
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCORVANE_LIBFUZZER=ON -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-4}" --target "fuzz_$name"

work="$build/runs/$name"
findings="$build/findings/$name"
rm -rf "$work"
mkdir -p "$work" "$findings"
if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/"; fi

echo "fuzz.sh: fuzzing $name for $seconds s; findings go to $findings/"
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" "$@" "$work" || status=$?

if compgen -G "$findings/*" >/dev/null; then
  echo "fuzz.sh: findings:"
  ls -l "$findings"
fi
exit $status
