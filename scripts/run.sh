#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export JAVA_HOME="${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -x build/desktop/pagora_desktop ]; then
  exec build/desktop/pagora_desktop "$@"
fi
echo "built; the desktop program is not part of this build yet"
