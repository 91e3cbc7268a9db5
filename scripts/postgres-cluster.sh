#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, in a temporary folder on a free local
# port, owned by an unprivileged user (the server refuses to run as root).
#   source scripts/postgres-cluster.sh
#   postgres_cluster_start    # sets JUV_TEST_POSTGRES_URL
#   postgres_cluster_stop
# Needs the Debian package postgresql (scripts/setup.sh installs it).

postgres_cluster_bin() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  [ -n "$bin" ] || { echo "PostgreSQL server not installed" >&2; return 1; }
  echo "$bin"
}

# A TCP port nobody listens on.
postgres_free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

postgres_cluster_start() {
  local bin port
  bin=$(postgres_cluster_bin) || return 1
  port=$(postgres_free_port) || return 1
  PG_TEST_DIR=$(mktemp -d /tmp/juv-postgres.XXXXXX)
  PG_TEST_RUN=()
  if [ "$(id -u)" -eq 0 ]; then
    # CI runs as root: the server runs as the package's own user.
    id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
    chown postgres "$PG_TEST_DIR"
    PG_TEST_RUN=(runuser -u postgres --)
  fi
  chmod 700 "$PG_TEST_DIR"
  "${PG_TEST_RUN[@]}" "$bin/initdb" -D "$PG_TEST_DIR/data" -U juv --auth=trust -E UTF8 \
    --locale=C.UTF-8 >"$PG_TEST_DIR/initdb.log" 2>&1 ||
    { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  # A scratch cluster: durability is not wanted, speed is.
  "${PG_TEST_RUN[@]}" "$bin/pg_ctl" -D "$PG_TEST_DIR/data" -w -l "$PG_TEST_DIR/server.log" \
    -o "-p $port -k $PG_TEST_DIR -c listen_addresses=127.0.0.1 -c fsync=off \
        -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  PG_TEST_BIN=$bin
  "$bin/createdb" -h 127.0.0.1 -p "$port" -U juv juv_test
  # Neither TLS nor Kerberos on a local scratch server: nothing to set up, nothing for the
  # leak checker to find in those libraries.
  export JUV_TEST_POSTGRES_URL="postgresql://juv@127.0.0.1:$port/juv_test?sslmode=disable&gssencmode=disable"
}

postgres_cluster_stop() {
  [ -n "${PG_TEST_DIR:-}" ] || return 0
  "${PG_TEST_RUN[@]}" "$PG_TEST_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop \
    >/dev/null 2>&1 || true
  rm -rf "$PG_TEST_DIR"
  PG_TEST_DIR=
}
