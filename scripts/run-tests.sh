#!/usr/bin/env bash
# Runs every test of a build through ctest, on both database engines: the
# PostgreSQL tests get a throw-away server for the length of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
jobs=${2:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

pg_dir=$(mktemp -d /tmp/lumiro-pg.XXXXXX)
trap 'bash scripts/pg-test-server.sh stop "$pg_dir"' EXIT
eval "$(bash scripts/pg-test-server.sh start "$pg_dir")"

ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"
