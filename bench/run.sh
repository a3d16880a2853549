#!/usr/bin/env bash
# Times the converter and the document's open and save path side by side
# with standard tools on one ~1 GB spectrum (generated once into the data
# folder), in interleaved rounds: each round first brings the file into
# the same cache state (pages dropped and read back), then runs every
# command once. Prints min and median wall time, the ratio of the medians
# to `wc -l` and `dd`, peak resident memory and the load average beside
# each figure, and the core count.
#
#   bench/run.sh [BUILD_DIR]     (default: build; RUNS=5 rounds, MAWK_RUNS=3,
#                                 BENCH_DATA=bench/data, BUILD_JOBS=3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${RUNS:-5}
mawk_rounds=${MAWK_RUNS:-3}
# shellcheck source=bench/common.sh
. bench/common.sh
file=$bench_file
lines=$bench_lines

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "${BUILD_JOBS:-3}" --target spectrel-decimate spectrel-bench-doc >/dev/null
bin=$(sed -n 's/^SPECTREL_BIN_DIR:PATH=//p' "$build/CMakeCache.txt")
decimate=$bin/spectrel-decimate
benchdoc=$bin/spectrel-bench-doc

mkdir -p "$bench_data"
if [ ! -f "$file" ]; then
    echo "Generating $file ($lines data lines) ..."
    {
        printf '##TITLE=Polystyrene film 38 um, reference\n'
        printf '##JCAMP-DX=4.24\n##DATA TYPE=INFRARED SPECTRUM\n##ORIGIN=Spectrel benchmark\n'
        printf '##DATE=2024/03/18\n##TIME=10:42:07\n##SPECTROMETER/DATA SYSTEM=FTIR, DTGS detector\n'
        printf '##RESOLUTION=0.0625\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n##FIRSTX=3999.999922\n'
        printf '##LASTX=400.000078\n##NPOINTS=%d\n#DATA\n' "$lines"
        mawk -v n="$lines" 'BEGIN {
            step = 3599.999844 / (n - 1)
            for (i = 0; i < n; i++)
                printf "%.6f\t%.6f\n", 3999.999922 - i * step, 0.501 + 0.3 * sin(i / 50000) * cos(i / 7919)
        }'
    } > "$file.part"
    mv "$file.part" "$file"
fi
size=$(stat -c %s "$file")

bench_tmp=$(mktemp -d)
store=$bench_data/bench-store-$bench_owner-$$.asc
memfs=
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    memfs=/dev/shm/spectrel-bench-store-$bench_owner-$$.asc
fi
trap 'rm -rf "$bench_tmp"; rm -f "$store" ${memfs:+"$memfs"}' EXIT

# doc_run LOAD_NAME STORE_NAME TARGET: one run of the document program,
# which times its load and its store itself: the store to TARGET (flushed
# to the disk, as every save is; on a memory file system that costs
# nothing). An empty LOAD_NAME records the store only.
doc_run() {
    local load_name=$1 store_name=$2 target=$3 load l s rss
    load=$(bench_load_now)
    /usr/bin/time -f '%M' -o "$bench_tmp/rss" "$benchdoc" "$file" "$target" >"$bench_tmp/doc"
    read -r _ l _ s _ <"$bench_tmp/doc"
    rss=$(tail -n 1 "$bench_tmp/rss")
    for name in $load_name $store_name; do
        [ "${bench_peaks[$name]:-0}" -ge "$rss" ] || bench_peaks[$name]=$rss
    done
    [ -z "$load_name" ] || bench_record "$load_name" "$l" "$load"
    bench_record "$store_name" "$s" "$load"
}

for ((r = 0; r < rounds; r++)); do
    bench_settle "$file"
    bench_run cat cat "$file"
    bench_run wc wc -l "$file"
    bench_run dd dd if="$file" of=/dev/null bs=4096
    if ((r < mawk_rounds)); then
        bench_run mawk mawk 'f && !/^#DATA/ { if (i % 16 == 0) print; i++; next } /^#DATA/ { f = 1 }' "$file"
    fi
    bench_run decimate "$decimate" "$file"
    doc_run load store "$store"
    if [ -n "$memfs" ]; then doc_run "" memstore "$memfs"; fi
done

printf '\nFile: %s, %d bytes, %d data lines; %d cores; %d rounds interleaved (mawk %d),\n' \
    "$file" "$size" "$lines" "$bench_cores" "$rounds" "$mawk_rounds"
printf 'each after the file was dropped from the page cache and read back;\n'
printf 'load = one-minute load average before each run, lowest-highest\n\n'
printf '%-34s %8s %8s %8s %6s %9s %11s  %s\n' "command" "min s" "median s" "x wc -l" "x dd" "peak MiB" "load" "target"
row() {
    local name=$1 label=$2 target=$3
    [ -n "${bench_times[$name]:-}" ] || return 0  # not run (MAWK_RUNS=0)
    printf '%-34s %8.3f %8.3f %8.2f %6.2f %9s %11s  %s\n' "$label" "$(bench_min "$name")" "$(bench_median "$name")" \
        "$(awk -v w="$(bench_median "$name")" -v b="$(bench_median wc)" 'BEGIN { print w / b }')" \
        "$(awk -v w="$(bench_median "$name")" -v b="$(bench_median dd)" 'BEGIN { print w / b }')" \
        "$(bench_peak_mib "$name")" "$(bench_load_range "$name")" "$target"
}
row cat "cat FILE >/dev/null" ""
row wc "wc -l FILE" ""
row dd "dd bs=4096" ""
row mawk "mawk one-liner (every 16th)" ""
row decimate "spectrel-decimate FILE" "<= 1.25x wc -l, < 16 MiB"
row load "document load (4096 archive)" "<= 2x dd, peak <= 1.5x file"
row store "document store (4096 archive)" "<= 1x dd"
if [ -n "$memfs" ]; then row memstore "  the same store to /dev/shm" "(no disk flush)"; fi
awk -v s="$size" -v r="${bench_peaks[load]}" 'BEGIN { printf "\nDocument peak memory: %.2f x the file size (load and store in one process)\n", r * 1024 / s }'
