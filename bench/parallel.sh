#!/usr/bin/env bash
# Times the parallel open and conversion against one thread
# (SPECTREL_THREADS=1, -j 1: the sequential path) and against cat and wc -l,
# interleaved round by round so that a busy machine weighs on all alike;
# prints min and median wall time and peak memory of each, and the load
# average. Needs the 1 GB file of bench/run.sh (generated there).
#
#   bench/parallel.sh [BUILD_DIR]   (ROUNDS=7, MANY=2000 files of 1 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUNDS:-7}
many=${MANY:-2000}
bin=$(sed -n 's/^SPECTREL_BIN_DIR:PATH=//p' "$build/CMakeCache.txt")
file=bench/data/spectrum-46000000.asc
[ -f "$file" ] || { echo "run bench/run.sh first: $file is missing" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A 100 KB spectrum and MANY spectra of 1 MB, cut from the big one.
small=$tmp/small.asc
head -c 102400 "$file" >"$small"
mkdir -p "$tmp/many"
head -c 1048576 "$file" >"$tmp/one-mb.asc"
for ((i = 0; i < many; i++)); do cp "$tmp/one-mb.asc" "$tmp/many/s$i.asc"; done
cat "$file" "$tmp"/many/* >/dev/null

declare -A times peaks
# run NAME COMMAND...: one timed run, appended to the name's list.
run() {
    local name=$1 start end
    shift
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err" >&2; return 1; }
    end=$EPOCHREALTIME
    times[$name]+="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') "
    local rss
    rss=$(tail -n 1 "$tmp/rss")
    [ "${peaks[$name]:-0}" -ge "$rss" ] || peaks[$name]=$rss
}
# The document load alone, as spectrel-bench-doc reports it.
doc() {
    local name=$1
    shift
    env "$@" "$bin/spectrel-bench-doc" "$file" "$tmp/store.asc" >"$tmp/doc"
    times[$name]+="$(awk '{ print $2 }' "$tmp/doc") "
}

loads=
for ((r = 0; r < rounds; r++)); do
    loads+="$(cut -d' ' -f1 /proc/loadavg) "
    run cat cat "$file"
    run wc wc -l "$file"
    run open1 env SPECTREL_THREADS=1 "$bin/spectrel-bench-open" "$file"
    run open env -u SPECTREL_THREADS "$bin/spectrel-bench-open" "$file"
    doc doc1 SPECTREL_THREADS=1
    doc doc -u SPECTREL_THREADS
    run dec1 "$bin/spectrel-decimate" -j 1 "$file"
    run dec "$bin/spectrel-decimate" "$file"
    run small1 env SPECTREL_THREADS=1 "$bin/spectrel-bench-open" "$small"
    run small env -u SPECTREL_THREADS "$bin/spectrel-bench-open" "$small"
    if ((r < 3)); then
        rm -rf "$tmp/out1" "$tmp/out8" && mkdir "$tmp/out1" "$tmp/out8"
        run many1 "$bin/spectrel-decimate" -j 1 -d "$tmp/out1" "$tmp"/many/*
        run many8 "$bin/spectrel-decimate" -j 8 -d "$tmp/out8" "$tmp"/many/*
    fi
done

stats() {
    tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "%8.3f %8.3f", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
size=$(stat -c %s "$file")
printf '\nFile %s, %d bytes; %d rounds, interleaved; load average at each round: %s\n\n' "$file" "$size" "$rounds" "$loads"
printf '%-46s %8s %8s %10s\n' "what" "min s" "median s" "peak MiB"
row() {
    local name=$1 label=$2
    printf '%-46s %s %10s\n' "$label" "$(stats "${times[$name]}")" \
        "$(awk -v k="${peaks[$name]:-0}" 'BEGIN { if (k > 0) printf "%.0f", k / 1024; else print "-" }')"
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
row many1 "spectrel-decimate -j 1 -d, $many files of 1 MB"
row many8 "spectrel-decimate -j 8 -d, $many files of 1 MB"
