#!/usr/bin/env bash
# Builds the decoder fuzz target with clang and runs it for a while.
# Usage: tests/platform/net/run_fuzz.sh [seconds]   (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBOLTHAVEN_FUZZ=ON \
  -DBOLTHAVEN_ONLY="platform/net" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --target bh_net_fuzz_decoder -j"$(nproc)"
mkdir -p "$build/fuzz-corpus"
"$build/tests/bh_net_fuzz_decoder" -max_total_time="${1:-60}" -max_len=4096 "$build/fuzz-corpus"
