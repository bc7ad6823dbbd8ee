#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export JAVA_HOME="${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}"

jobs=$(nproc)
status=0
step() {
  echo "== $*"
  if ! "$@"; then
    echo "FAILED: $*" >&2
    status=1
  fi
}

build_and_test() {
  cmake --preset "$1" >/dev/null &&
    cmake --build --preset "$1" -j "$jobs" &&
    ctest --preset "$1"
}

step build_and_test default
step build_and_test asan
if [ -x scripts/fuzz.sh ]; then
  step bash scripts/fuzz.sh 30
fi
if [ -f desktop/frontend/package.json ]; then
  step bash -c 'cd desktop/frontend && npm ci --no-audit --no-fund && npm test'
fi

exit "$status"
