#!/bin/sh
# Runs the Java entry test with the VM's JNI checks; any JNI warning fails it.
# Args: java executable, class folder, folder of libpagora_desktop_lib.so.
set -u
here=$(dirname "$0")
out=$("$1" -Xcheck:jni -Djava.library.path="$3" -cp "$2" \
  com.korvane.pagora.bridge.JniPagoraNativeBindingsTest "$here/../data/envelope" 2>&1)
status=$?
printf '%s\n' "$out"
if printf '%s\n' "$out" | grep -qi 'warning'; then
  echo "JNI check warnings" >&2
  exit 1
fi
exit $status
