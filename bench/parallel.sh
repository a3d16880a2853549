#!/usr/bin/env bash
# Times the parallel open and conversion against one thread
# (SPECTREL_THREADS=1, -j 1: the sequential path) and against cat and wc -l,
# interleaved round by round so that a busy machine weighs on all alike.
# Each round first brings every input into the same cache state (pages
# dropped and read back). Prints min and median wall time, peak memory and
# the load average beside each figure, and the core count. Needs the 1 GB
# file of bench/run.sh in the data folder (generated there).
#
#   bench/parallel.sh [BUILD_DIR]   (ROUNDS=7, MANY=2000 files of 1 MB,
#                                    BENCH_DATA=bench/data)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUNDS:-7}
many=${MANY:-2000}
# shellcheck source=bench/common.sh
. bench/common.sh
file=$bench_file
bin=$(sed -n 's/^SPECTREL_BIN_DIR:PATH=//p' "$build/CMakeCache.txt")
[ -f "$file" ] || { echo "run bench/run.sh first: $file is missing" >&2; exit 1; }
bench_tmp=$(mktemp -d)
# The MANY files take gigabytes: they go beside the big one, under a name
# that says whose they are.
work=$(mktemp -d "$bench_data/parallel-$bench_owner.XXXXXX")
trap 'rm -rf "$bench_tmp" "$work"' EXIT

# A 100 KB spectrum and MANY spectra of 1 MB, cut from the big one.
small=$work/small.asc
head -c 102400 "$file" >"$small"
mkdir -p "$work/many"
head -c 1048576 "$file" >"$work/one-mb.asc"
for ((i = 0; i < many; i++)); do cp "$work/one-mb.asc" "$work/many/s$i.asc"; done

# The document load alone, as spectrel-bench-doc reports it.
doc() {
    local name=$1 load
    shift
    load=$(bench_load_now)
    env "$@" "$bin/spectrel-bench-doc" "$file" "$work/store.asc" >"$bench_tmp/doc"
    bench_record "$name" "$(awk '{ print $2 }' "$bench_tmp/doc")" "$load"
}

for ((r = 0; r < rounds; r++)); do
    bench_settle "$file" "$small"
    bench_run cat cat "$file"
    bench_run wc wc -l "$file"
    bench_run open1 env SPECTREL_THREADS=1 "$bin/spectrel-bench-open" "$file"
    bench_run open env -u SPECTREL_THREADS "$bin/spectrel-bench-open" "$file"
    doc doc1 SPECTREL_THREADS=1
    doc doc -u SPECTREL_THREADS
    bench_run dec1 "$bin/spectrel-decimate" -j 1 "$file"
    bench_run dec "$bin/spectrel-decimate" "$file"
    bench_run small1 env SPECTREL_THREADS=1 "$bin/spectrel-bench-open" "$small"
    bench_run small env -u SPECTREL_THREADS "$bin/spectrel-bench-open" "$small"
    if ((r < 3)); then
        rm -rf "$work/out1" "$work/out8" && mkdir "$work/out1" "$work/out8"
        bench_settle "$work"/many/*
        bench_run catmany cat "$work"/many/*
        bench_run many1 "$bin/spectrel-decimate" -j 1 -d "$work/out1" "$work"/many/*
        bench_run many8 "$bin/spectrel-decimate" -j 8 -d "$work/out8" "$work"/many/*
    fi
done

size=$(stat -c %s "$file")
printf '\nFile %s, %d bytes; %d cores; %d rounds interleaved, each after the inputs\n' \
    "$file" "$size" "$bench_cores" "$rounds"
printf 'were dropped from the page cache and read back; load = one-minute load\n'
printf 'average before each run, lowest-highest\n\n'
printf '%-46s %8s %8s %9s %11s\n' "what" "min s" "median s" "peak MiB" "load"
row() {
    local name=$1 label=$2
    printf '%-46s %8.3f %8.3f %9s %11s\n' "$label" "$(bench_min "$name")" "$(bench_median "$name")" \
        "$(bench_peak_mib "$name")" "$(bench_load_range "$name")"
}
row cat "cat FILE >/dev/null"
row wc "wc -l FILE"
row open1 "open to first paint, SPECTREL_THREADS=1"
row open "open to first paint, default threads"
row doc1 "document load alone, SPECTREL_THREADS=1"
row doc "document load alone, default threads"
row dec1 "spectrel-decimate -j 1 FILE"
row dec "spectrel-decimate FILE (default -j)"
row small1 "open 100 KB to first paint, SPECTREL_THREADS=1"
row small "open 100 KB to first paint, default threads"
row catmany "cat of the $many files of 1 MB"
row many1 "spectrel-decimate -j 1 -d, $many files of 1 MB"
row many8 "spectrel-decimate -j 8 -d, $many files of 1 MB"
