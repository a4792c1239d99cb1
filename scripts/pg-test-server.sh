#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, in a folder of its own.
#   pg-test-server.sh start DIR   starts it and prints the environment to eval
#   pg-test-server.sh stop DIR    stops it and removes DIR
set -euo pipefail
action=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
password=${LUMIRO_TEST_PG_PASSWORD:-KORU582T}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    printf '%s\n' "$password" > "$dir/pw"
    as_owner "$bin/initdb" -D "$dir/data" -U lumiro --pwfile="$dir/pw" -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1
    rm -f "$dir/pw"
    # Another server may take a free-looking port between the check and the
    # start, so a failed start tries other ports.
    port=""
    for _ in $(seq 1 20); do
      candidate=$(( (RANDOM % 20000) + 30000 ))
      (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null && continue
      if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 300 \
           -o "-p $candidate -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=200 -c shared_preload_libraries=pg_stat_statements -c pg_stat_statements.max=20000" \
           start >/dev/null; then
        port=$candidate; break
      fi
      as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    done
    [ -n "$port" ] || { echo "the server did not start; see $dir/server.log" >&2; exit 1; }
    echo "export LUMIRO_TEST_PG_HOST=127.0.0.1 LUMIRO_TEST_PG_PORT=$port LUMIRO_TEST_PG_USER=lumiro LUMIRO_TEST_PG_PASSWORD=$password"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
