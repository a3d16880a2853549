#!/usr/bin/env bash
# Times the plot tool against the converter, cat and wc -l on the ~1 GB
# spectrum, in interleaved rounds from the same page cache state (see
# bench/common.sh), with the load average beside each figure. A second
# plot tool (another build's, e.g. main's) may be timed beside this one.
#
#   bench/plot.sh [BUILD_DIR] [OTHER_PLOT_PROGRAM]   (RUNS=7 rounds,
#                                 BENCH_DATA=bench/data)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
other=${2:-}
rounds=${RUNS:-7}
# shellcheck source=bench/common.sh
. bench/common.sh
file=$bench_file
[ -f "$file" ] || { echo "no $file: run bench/run.sh first" >&2; exit 1; }
bin=$(sed -n 's/^SPECTREL_BIN_DIR:PATH=//p' "$build/CMakeCache.txt")
bench_tmp=$(mktemp -d)
trap 'rm -rf "$bench_tmp"' EXIT

for _ in $(seq "$rounds"); do
    bench_settle "$file"
    bench_run cat cat "$file"
    bench_run wc wc -l "$file"
    bench_run decimate "$bin/spectrel-decimate" -n 16 "$file"
    bench_run plot "$bin/spectrel-plot" -o "$bench_tmp/x.svg" "$file"
    if [ -n "$other" ]; then
        bench_run other "$other" -o "$bench_tmp/y.svg" "$file"
    fi
done

printf '%s cores, %s rounds, %s\n' "$bench_cores" "$rounds" "$file"
printf '%-34s %8s %8s %8s %8s %10s\n' what min median "x wc -l" "x conv" "load"
for name in cat wc decimate plot ${other:+other}; do
    median=$(bench_median "$name")
    loads=$(bench_min_median "${bench_loads[$name]}")
    printf '%-34s %8.3f %8.3f %8.2f %8.2f %10.2f\n' "$name" "$(bench_min "$name")" "$median" \
        "$(awk -v a="$median" -v b="$(bench_median wc)" 'BEGIN { print a / b }')" \
        "$(awk -v a="$median" -v b="$(bench_median decimate)" 'BEGIN { print a / b }')" "${loads#* }"
done
if [ -n "$other" ]; then
    cmp "$bench_tmp/x.svg" "$bench_tmp/y.svg" && echo "figures byte-identical"
fi
