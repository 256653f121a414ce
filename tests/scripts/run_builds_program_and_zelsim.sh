#!/usr/bin/env bash
# scripts/run asks the build for the program and zelsim only, never for every test, benchmark
# and tool: its dry run lists one build command with exactly those targets, and each of them
# is a target of this build. Its build folder is configured with the libraries in batches only
# when the folder is new. Nothing is built or written.
#   run_builds_program_and_zelsim.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$source_dir/scripts/run" --dry-run)
configure=$(grep -e '^cmake --preset' <<<"$out" || true)
expected='cmake --preset default'
[[ -f $source_dir/build/default/CMakeCache.txt ]] || expected+=' -DZEL_UNITY_LIBRARIES=ON'
if [[ $configure != "$expected" ]]; then
  echo "scripts/run configures with '$configure', expected '$expected'"; exit 1
fi
builds=$(grep -e '^cmake --build' <<<"$out" || true)
if [[ $(grep -c . <<<"$builds") != 1 ]]; then
  echo "expected one build command, got:"; echo "$out"; exit 1
fi
targets=${builds#*--target }
if [[ $targets != "zelprogrammer zelsim_tool" ]]; then
  echo "scripts/run builds '$targets', expected 'zelprogrammer zelsim_tool'"; exit 1
fi
for target in $targets; do
  if ! ninja -C "$build_dir" -t query "$target" >/dev/null 2>&1; then
    echo "'$target' is no target of the build"; exit 1
  fi
done
grep -qx 'build/default/zelprogrammer --extra-port /dev/null' \
  <<<"$(env -u DISPLAY "$source_dir/scripts/run" --dry-run --extra-port /dev/null)"
