#!/usr/bin/env bash
# Runs the editor on the sample language pair: installs what a fresh Debian
# machine lacks, builds the program, gives it a fresh copy of the sample
# set-up as its program directory and opens the sample pair, on the desktop
# when there is one. Arguments go to the program after the pair
# (CORVANE_PRESENTER, CORVANE_SCREENSHOT and CORVANE_SCRIPT work as ever).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build/release ${CORVANE_JOBS:+-j "$CORVANE_JOBS"} corvane vandelix >/dev/null

home="$(mktemp -d "${TMPDIR:-/tmp}/corvane-sample.XXXXXX")"
cp -r sample/setup/. "$home/"
# The editor starts the terminology program from its program directory.
ln -s "$PWD/build/release/src/vandelix/vandelix" "$home/vandelix"
export CORVANE_HOME="$home"
echo "run-sample: program directory $home"
cd "$home/SAMPLE.PRJ"
exec "$OLDPWD/build/release/src/app/program/corvane" "-o$home/SAMPLE.PRJ/MANUAL.ENG" "$@"
