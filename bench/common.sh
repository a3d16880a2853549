# shellcheck shell=bash disable=SC2034,SC2154
# Shared by bench/run.sh and bench/parallel.sh (sourced, not run):
# the data folder, the cache state of the inputs, timed runs with the load
# average beside each, and min / median of interleaved rounds.
#
# BENCH_DATA names the folder of the generated spectrum (default bench/data,
# which git ignores); on a shared machine point it at the one copy
# everybody uses, e.g. BENCH_DATA=/work/benchdata.

bench_data=${BENCH_DATA:-bench/data}
bench_lines=${LINES_COUNT:-46000000}
bench_file=$bench_data/spectrum-${bench_lines}.asc
bench_cores=$(nproc)
# Scratch files of this run, named after the worktree so that several
# people sharing one data folder can tell theirs apart.
bench_owner=$(basename "$PWD")

# bench_settle FILE...: brings each file into the state a file has after
# its pages were dropped and read back (what `cat` meets on a file a user
# opened before), so that every round starts from the same page cache:
# write back what is dirty, drop the pages (posix_fadvise DONTNEED), read
# the file once.
bench_settle() {
    python3 - "$@" <<'EOF'
import os, sys
for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fdatasync(fd)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(fd)
EOF
    cat "$@" >/dev/null
}

# The one-minute load average now.
bench_load_now() {
    cut -d' ' -f1 /proc/loadavg
}

declare -A bench_times bench_loads bench_peaks

# bench_record NAME SECONDS LOAD: adds one figure to NAME's rounds.
bench_record() {
    bench_times[$1]+="$2 "
    bench_loads[$1]+="$3 "
}

# bench_run NAME COMMAND...: one timed run of COMMAND (its output
# discarded), recorded under NAME with the load average before it and the
# peak resident memory. Needs $bench_tmp.
bench_run() {
    local name=$1 load start end rss
    shift
    load=$(bench_load_now)
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$bench_tmp/rss" "$@" >/dev/null 2>"$bench_tmp/err" || {
        cat "$bench_tmp/err" >&2
        return 1
    }
    end=$EPOCHREALTIME
    bench_record "$name" "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')" "$load"
    rss=$(tail -n 1 "$bench_tmp/rss")
    [ "${bench_peaks[$name]:-0}" -ge "$rss" ] || bench_peaks[$name]=$rss
}

# bench_min_median VALUES: "min median" of a blank-separated list.
bench_min_median() {
    tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 }
        END { printf "%.4f %.4f", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# bench_min NAME / bench_median NAME: seconds over NAME's rounds.
bench_min() {
    bench_min_median "${bench_times[$1]}" | cut -d' ' -f1
}
bench_median() {
    bench_min_median "${bench_times[$1]}" | cut -d' ' -f2
}

# bench_load_range NAME: "lowest-highest" load average over NAME's rounds.
bench_load_range() {
    bench_min_median "${bench_loads[$1]}" | awk -v all="${bench_loads[$1]}" '{
        n = split(all, v, " "); hi = v[1]
        for (i = 2; i <= n; i++) if (v[i] + 0 > hi + 0) hi = v[i]
        printf "%.2f-%.2f", $1, hi }'
}

# bench_peak_mib NAME: peak resident memory over NAME's rounds, or "-".
bench_peak_mib() {
    awk -v k="${bench_peaks[$1]:-0}" 'BEGIN { if (k > 0) printf "%.1f", k / 1024; else print "-" }'
}
