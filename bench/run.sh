#!/usr/bin/env bash
# Times the converter and the document's open and save path side by side
# with standard tools on one warm ~1 GB spectrum (generated once into
# bench/data/, which git ignores), and prints a table: best wall time of
# several runs, ratio to `wc -l`, peak resident memory.
#
#   bench/run.sh [BUILD_DIR]     (default: build; RUNS=5 runs per command)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
mawk_runs=${MAWK_RUNS:-3}
lines=${LINES_COUNT:-46000000}
data=bench/data
file=$data/spectrum-${lines}.asc

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target spectrel-decimate spectrel-bench-doc >/dev/null
bin=$(sed -n 's/^SPECTREL_BIN_DIR:PATH=//p' "$build/CMakeCache.txt")
decimate=$bin/spectrel-decimate
benchdoc=$bin/spectrel-bench-doc

mkdir -p "$data"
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
cat "$file" >/dev/null  # warm the page cache

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# best_of RUNS COMMAND...: sets $best (seconds) and $peak (KiB) over the runs.
best_of() {
    local n=$1 i start end elapsed
    shift
    best= peak=0
    for ((i = 0; i < n; i++)); do
        start=$EPOCHREALTIME
        /usr/bin/time -f '%M' -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err" || {
            cat "$tmp/err" >&2
            return 1
        }
        end=$EPOCHREALTIME
        elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
        best=$(awk -v a="${best:-$elapsed}" -v b="$elapsed" 'BEGIN { print (b < a ? b : a) }')
        peak=$(tail -n 1 "$tmp/rss")
    done
}

declare -A wall rss
for name in cat wc dd mawk decimate; do
    case $name in
    cat) best_of "$runs" cat "$file" ;;
    wc) best_of "$runs" wc -l "$file" ;;
    dd) best_of "$runs" dd if="$file" of=/dev/null bs=4096 ;;
    mawk) best_of "$mawk_runs" mawk 'f && !/^#DATA/ { if (i % 16 == 0) print; i++; next } /^#DATA/ { f = 1 }' "$file" ;;
    decimate) best_of "$runs" "$decimate" "$file" ;;
    esac
    wall[$name]=$best
    rss[$name]=$peak
done

# The document program times its load and its store itself: the store to
# a new file in bench/data (flushed to the disk, as every save is), and
# where there is a memory file system, to it (the flush then costs nothing).
doc_runs() {
    local target=$1 i l s
    load= store=
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%M' -o "$tmp/rss" "$benchdoc" "$file" "$target" >"$tmp/doc"
        read -r _ l _ s _ <"$tmp/doc"
        load=$(awk -v a="${load:-$l}" -v b="$l" 'BEGIN { print (b < a ? b : a) }')
        store=$(awk -v a="${store:-$s}" -v b="$s" 'BEGIN { print (b < a ? b : a) }')
        rss[doc]=$(tail -n 1 "$tmp/rss")
    done
}
doc_runs "$data/bench-store.asc"
wall[load]=$load
wall[store]=$store
rss[load]=${rss[doc]}
rss[store]=${rss[doc]}
memfs=
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    memfs=/dev/shm/spectrel-bench-store-$$.asc
    doc_runs "$memfs"
    wall[memstore]=$store
    rss[memstore]=${rss[doc]}
fi

printf '\nFile: %s, %d bytes, %d data lines, warm; best of %d runs (mawk %d)\n\n' \
    "$file" "$size" "$lines" "$runs" "$mawk_runs"
printf '%-34s %9s %8s %8s %12s  %s\n' "command" "wall s" "x wc -l" "x dd" "peak MiB" "target"
row() {
    local name=$1 label=$2 target=$3
    awk -v l="$label" -v w="${wall[$name]}" -v wc="${wall[wc]}" -v dd="${wall[dd]}" -v r="${rss[$name]}" -v t="$target" \
        'BEGIN { printf "%-34s %9.3f %8.2f %8.2f %12.1f  %s\n", l, w, w / wc, w / dd, r / 1024, t }'
}
row cat "cat FILE >/dev/null" ""
row wc "wc -l FILE" ""
row dd "dd bs=4096" ""
row mawk "mawk one-liner (every 16th)" ""
row decimate "spectrel-decimate FILE" "<= 1.25x wc -l, < 16 MiB"
row load "document load (4096 archive)" "<= 2x dd, peak <= 1.5x file"
row store "document store (4096 archive)" "<= 1x dd"
if [ -n "$memfs" ]; then row memstore "  the same store to /dev/shm" "(no disk flush)"; fi
awk -v s="$size" -v r="${rss[load]}" 'BEGIN { printf "\nDocument peak memory: %.2f x the file size (load and store in one process)\n", r * 1024 / s }'
