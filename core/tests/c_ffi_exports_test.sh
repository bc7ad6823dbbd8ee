#!/bin/sh
# The planner library exports exactly its three entries and nothing else.
set -eu
lib="$1"
expected='Java_com_korvane_pagora_bridge_JniPagoraNativeBindings_planJson
pagora_free_string
pagora_plan_json'
actual=$(nm -D --defined-only "$lib" | awk '{ print $NF }' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols differ:" >&2
  echo "$actual" >&2
  exit 1
fi
echo "exports ok"
