#!/usr/bin/env bash
# Builds the fuzz targets with clang (every library they use instrumented
# for coverage and checked by ASan and UBSan) and runs each for a while,
# starting from the seed corpora of real sessions (tests/fuzz-corpus, made
# by build/tests/bh_fuzz_corpus) and the shipped content.
# Usage: tests/platform/net/run_fuzz.sh [seconds per target]   (default 60)
# Findings (crashes, leaks, UB) stop the script; the input is written to
# build-fuzz/findings/. Each target's last status line (executions,
# coverage, corpus size) is printed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-60}"
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBOLTHAVEN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" "${launcher[@]}" > /dev/null
targets=(fuzz_decoder fuzz_server fuzz_client fuzz_content)
cmake --build "$build" --target "${targets[@]}" -j"${FUZZ_JOBS:-8}"
mkdir -p "$build/findings"
declare -A seeds=(
  [fuzz_decoder]="$root/tests/fuzz-corpus/decoder"
  [fuzz_server]="$root/tests/fuzz-corpus/server"
  [fuzz_client]="$root/tests/fuzz-corpus/client"
  [fuzz_content]="$root/content/maps $root/content/templates $root/tests/fuzz-corpus/content"
)
summary=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  log="$build/$t.log"
  # shellcheck disable=SC2086
  if ! "$build/tests/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "$corpus" ${seeds[$t]} > "$log" 2>&1; then
    tail -60 "$log"
    echo "$t: a finding, see $build/findings/ and $log" >&2
    exit 1
  fi
  summary+=("$t: $(grep -E '^#[0-9]+' "$log" | tail -1) | $(grep -E 'stat::number_of_executed_units' "$log")")
done
printf '%s\n' "${summary[@]}"
