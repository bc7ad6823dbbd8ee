#!/usr/bin/env bash
# Builds the libFuzzer target of the planner library's C entry and runs it for N seconds
# (default 30) from the committed seed corpus. Exits non-zero on a crash, a leak or a
# malformed envelope.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

bash scripts/install-deps.sh
export JAVA_HOME="${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}"

build="${PAGORA_FUZZ_BUILD_DIR:-build-fuzz}"
cmake --preset fuzz -B "$build" -DPAGORA_MODULES=core >/dev/null
cmake --build "$build" --target pagora_plan_json_fuzzer -j "$(nproc)"

# New inputs go to a scratch folder, so the committed seeds stay as they are; a failing
# input is kept in the build folder's fuzz-artifacts/.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"
"$build/core/fuzz/pagora_plan_json_fuzzer" -max_total_time="$seconds" -max_len=4096 \
  -dict=core/fuzz/plan_request.dict \
  -artifact_prefix="$build/fuzz-artifacts/" "$work" core/fuzz/corpus
