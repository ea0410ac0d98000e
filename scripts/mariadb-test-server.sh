#!/usr/bin/env bash
# A private MariaDB server for the tests: its own data folder and socket in a
# temporary folder, no network port, names matched without regard to case as
# the program needs, and a test user with a fresh random password.
#
#   mariadb-test-server.sh start [folder]   prints "export ..." lines (eval them)
#                                           and writes the same lines to <folder>/env
#   mariadb-test-server.sh stop [folder]    shuts the server down and removes the folder
#
# Without a folder, start makes one under ${TMPDIR:-/tmp} and stop takes
# $KX_TEST_MARIADB_DIR. The variables exported:
#   KX_TEST_MARIADB_DIR       the folder
#   KX_TEST_MARIADB_SOCKET    the server's socket
#   KX_TEST_MARIADB_USER      the test user (may create and drop databases)
#   KX_TEST_MARIADB_PASSWORD  its password
#   KX_TEST_MARIADB_DATABASE  a database made for the tests
#   ODBCSYSINI                only when the "MariaDB Unicode" driver had to be
#                             registered privately (not root, not registered)
set -euo pipefail

driver_name="MariaDB Unicode"
startup_seconds=60

say() { echo "mariadb-test-server: $*" >&2; }

# The tests reach the server through unixODBC with the Debian driver.
# odbc-mariadb registers it when installed; if that did not happen, register
# it system-wide when we may, else in a private odbcinst.ini for this run.
ensure_driver() {
  local dir=$1
  if odbcinst -q -d -n "$driver_name" >/dev/null 2>&1; then
    return 0
  fi
  local template=/usr/share/odbc-mariadb/odbcinst.ini.template
  local library
  library=$(dpkg -L odbc-mariadb 2>/dev/null | grep -m1 '/libmaodbc\.so$' || true)
  if [ -z "$library" ]; then
    say "the ODBC driver \"$driver_name\" is missing (package odbc-mariadb); run scripts/setup.sh"
    return 1
  fi
  if [ "$(id -u)" -eq 0 ] && [ -f "$template" ]; then
    say "registering the ODBC driver \"$driver_name\""
    odbcinst -i -d -f "$template" >/dev/null
  else
    say "registering the ODBC driver \"$driver_name\" for this run only"
    printf '[%s]\nDriver=%s\nDescription=MariaDB Connector/ODBC (Unicode)\nThreading=0\n' \
      "$driver_name" "$library" >"$dir/odbcinst.ini"
    : >"$dir/odbc.ini"
    echo "export ODBCSYSINI=$(printf '%q' "$dir")" >>"$dir/env"
  fi
}

server_pid() {
  local dir=$1
  [ -s "$dir/mysqld.pid" ] && cat "$dir/mysqld.pid"
}

stop_server() {
  local dir=$1
  [ -d "$dir" ] || return 0
  local pid
  pid=$(server_pid "$dir" || true)
  if [ -S "$dir/mysqld.sock" ]; then
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot shutdown >/dev/null 2>&1 || true
  fi
  if [ -n "${pid:-}" ]; then
    # Wait for the server to go; it finishes writing before it exits.
    for _ in $(seq 1 $((startup_seconds * 10))); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      say "the server did not stop; ending it"
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$dir"
}

start_server() {
  local dir=${1:-}
  if [ -z "$dir" ]; then
    dir=$(mktemp -d "${TMPDIR:-/tmp}/kx-mariadb.XXXXXX")
  else
    mkdir -p "$dir"
  fi
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir"
  local socket="$dir/mysqld.sock"
  # A Unix socket path has room for 107 bytes.
  if [ ${#socket} -gt 100 ]; then
    say "the folder $dir is too deep for a socket path"
    rm -rf "$dir"
    return 1
  fi
  # From here on a failure leaves nothing behind.
  trap 'stop_server "$dir"' ERR

  local user
  user=$(id -un)
  : >"$dir/env"
  ensure_driver "$dir"

  if ! mariadb-install-db --no-defaults --auth-root-authentication-method=normal \
    --datadir="$dir/data" --user="$user" --skip-test-db >"$dir/install.log" 2>&1; then
    say "mariadb-install-db failed:"
    cat "$dir/install.log" >&2
    false
  fi

  # Small InnoDB files and relaxed flushing: the data is thrown away at the end.
  mariadbd --no-defaults --datadir="$dir/data" --socket="$socket" --skip-networking \
    --lower-case-table-names=1 --pid-file="$dir/mysqld.pid" --user="$user" \
    --log-error="$dir/error.log" --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_uca1400_swedish_nopad_as_ci --innodb-buffer-pool-size=64M \
    --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 --innodb-doublewrite=0 \
    --innodb-use-native-aio=0 --max-connections=200 </dev/null >/dev/null 2>&1 &
  local launched=$!

  local answered=0
  for _ in $(seq 1 $((startup_seconds * 10))); do
    if mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1; then
      answered=1
      break
    fi
    if ! kill -0 "$launched" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if [ "$answered" -ne 1 ]; then
    say "the server did not answer within $startup_seconds seconds:"
    tail -n 30 "$dir/error.log" >&2 || true
    kill "$launched" 2>/dev/null || true
    false
  fi

  local password
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  local test_user=kx_test test_db=kx_test
  mariadb --no-defaults --socket="$socket" -uroot <<SQL
CREATE USER '$test_user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$test_user'@'localhost';
CREATE DATABASE \`$test_db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_swedish_nopad_as_ci;
SQL

  {
    echo "export KX_TEST_MARIADB_DIR=$(printf '%q' "$dir")"
    echo "export KX_TEST_MARIADB_SOCKET=$(printf '%q' "$socket")"
    echo "export KX_TEST_MARIADB_USER=$test_user"
    echo "export KX_TEST_MARIADB_PASSWORD=$password"
    echo "export KX_TEST_MARIADB_DATABASE=$test_db"
  } >>"$dir/env"
  chmod 600 "$dir/env"
  trap - ERR
  cat "$dir/env"
}

case "${1:-}" in
  start)
    start_server "${2:-}"
    ;;
  stop)
    folder=${2:-${KX_TEST_MARIADB_DIR:-}}
    if [ -z "$folder" ]; then
      say "stop needs the server's folder (or KX_TEST_MARIADB_DIR)"
      exit 2
    fi
    stop_server "$folder"
    ;;
  *)
    echo "usage: $0 start [folder] | stop [folder]" >&2
    exit 2
    ;;
esac
