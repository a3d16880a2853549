#!/usr/bin/env bash
# Builds the line-archive fuzz target with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build/fuzz and runs it for a bounded
# time from the seed inputs in tests/fuzz/corpus. The program lands in
# build/bin; an input that fails is kept in build/fuzz/.
#
#   scripts/fuzz.sh [SECONDS]    (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build/fuzz
bin=$PWD/build/bin

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DSPECTREL_FUZZ_ONLY=ON -DSPECTREL_WERROR=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DSPECTREL_BIN_DIR="$bin" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target spectrel_fuzz_lines >/dev/null

# New inputs go to a scratch corpus; the seeds in the tree stay as they are.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
echo "Fuzzing the line archive for ${seconds} s ..."
"$bin/spectrel_fuzz_lines" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -artifact_prefix="$build/" -print_final_stats=1 "$corpus" tests/fuzz/corpus 2>"$build/fuzz.log" || {
    tail -n 40 "$build/fuzz.log" >&2
    echo "Fuzzing found a failure; the input is in $build/." >&2
    exit 1
}
grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/fuzz.log" || true
echo "Fuzzing passed."
