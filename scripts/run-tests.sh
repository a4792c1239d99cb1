#!/usr/bin/env bash
# Runs every test of a build through ctest, on both database engines: the
# PostgreSQL tests get a throw-away server for the length of the run.
#   scripts/run-tests.sh [stress] [build_dir] [jobs]
# "stress" runs only the tests labelled stress (the crash tests that kill
# programs at random moments), each with its full number of kills.
set -euo pipefail
cd "$(dirname "$0")/.."
labels=()
if [ "${1:-}" = stress ]; then
  shift
  export LUMIRO_STRESS=1
  labels=(-L stress)
fi
build_dir=${1:-build}
jobs=${2:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
# A writer that holds rows out of the one order aborts its test program.
export LUMIRO_CHECK_HOLD_ORDER=1
# The test that compiles each header alone runs a build of its own.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

pg_dir=$(mktemp -d /tmp/lumiro-pg.XXXXXX)
trap 'bash scripts/pg-test-server.sh stop "$pg_dir"' EXIT
# A server that does not start must fail the run: without its settings every
# PostgreSQL test would skip itself and the run would still pass.
pg_env=$(bash scripts/pg-test-server.sh start "$pg_dir") || {
  echo "the test PostgreSQL server did not start:" >&2
  cat "$pg_dir"/server.log "$pg_dir"/initdb.log 2>/dev/null >&2 || true
  exit 1
}
eval "$pg_env"

# A test that hangs (a window waiting on a dialog nobody answers) fails after
# 25 minutes instead of holding the run for ever.
ctest --test-dir "$build_dir" --output-on-failure --timeout 1500 -j"$jobs" "${labels[@]}"
