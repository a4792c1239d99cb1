#!/usr/bin/env bash
# Installs what is needed, then builds the program alone and starts it
# ("run"), or builds everything and runs every test through ctest ("test"),
# or only builds everything ("build").
set -euo pipefail
cd "$(dirname "$0")/.."

action=${1:-build}
build_dir=${LUMIRO_BUILD_DIR:-build}
jobs=${LUMIRO_JOBS:-$(nproc)}

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

case "$action" in
  run)
    # The program alone: its tests and benchmarks are not waited for.
    cmake --build "$build_dir" -j"$jobs" --target lumiro
    exec "$build_dir/src/app/Lumiro" "${@:2}"
    ;;
  test)
    cmake --build "$build_dir" -j"$jobs"
    exec bash scripts/run-tests.sh "$build_dir" "$jobs"
    ;;
  build)
    cmake --build "$build_dir" -j"$jobs"
    ;;
  *)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
