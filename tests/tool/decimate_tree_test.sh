#!/usr/bin/env bash
# The tree conversions of examples/ (GNU parallel on this machine through
# --sshlogin :, and the Slurm array script task by task) give the same bytes
# as `spectrel-decimate -d` run folder by folder; a folder with a file that
# cannot be read makes the exit status non-zero while the other folders are
# still converted. The README shows the same command lines as the scripts.
#
#   decimate_tree_test.sh SOURCE_DIR DECIMATE_PROGRAM
# Exit status 77 (skipped) where GNU parallel is missing.
set -euo pipefail
src_dir=$1
export DECIMATE=$2
tree=$src_dir/examples/decimate-tree
slurm=$src_dir/examples/decimate-tree.slurm
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The README quotes the scripts' command lines as they are.
while read -r line; do
    grep -qF -- "$line" "$tree" "$slurm" || fail "no script holds: $line"
    grep -qF -- "$line" "$src_dir/README.md" || fail "README.md does not show: $line"
done <<'LINES'
find . -name '*.asc' -type f -printf '%h\0' | sort -zu |
parallel -0 --sshlogin "$sshlogins" "$task"
(cd /data/raw && find . -name '*.asc' -type f -printf '%h\n' | sort -u) >folders.txt
sbatch --array=1-$(wc -l <folders.txt) decimate-tree.slurm /data/raw /data/small "$PWD/folders.txt" 8
LINES

if ! command -v parallel >/dev/null; then
    echo "SKIPPED: GNU parallel is not installed (scripts/setup installs it)."
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# GNU parallel keeps its state under HOME.
export HOME=$work/home TMPDIR=$work/tmp
mkdir -p "$HOME" "$TMPDIR"

# A tree of folders: nested, a name with blanks, line ends of both kinds,
# a file without data lines, an empty file, a folder without spectra.
sample=$src_dir/examples/sample.asc
raw=$work/raw
mkdir -p "$raw/run-1" "$raw/run-2/day b" "$raw/notes" "$raw/run-3/sub"
cp "$sample" "$raw/run-1/film.asc"
head -c 20000 "$sample" >"$raw/run-1/short.asc"
sed 's/$/\r/' "$sample" >"$raw/run-2/day b/crlf.asc"
printf '##TITLE=none\n' >"$raw/run-2/day b/header-only.asc"
: >"$raw/run-3/sub/empty.asc"
tail -c 30000 "$sample" >"$raw/run-3/sub/no-marker.asc"
echo "not a spectrum" >"$raw/notes/readme.txt"
n=7

# reference TREE TARGET: spectrel-decimate -d folder by folder.
reference() {
    (cd "$1" && find . -name '*.asc' -type f -printf '%h\n' | sort -u) | while read -r folder; do
        mkdir -p "$2/$folder"
        "$DECIMATE" -n "$n" -d "$2/$folder" "$1/$folder"/*.asc || true
    done
}
reference "$raw" "$work/expected"
[ "$(find "$work/expected" -type f | wc -l)" -eq 6 ] || fail "the reference holds $(find "$work/expected" -type f | wc -l) files, not 6"

"$tree" "$raw" "$work/parallel" : "$n" || fail "decimate-tree exited with $?"
diff -r "$work/expected" "$work/parallel" || fail "decimate-tree differs from -d folder by folder"

# The Slurm script, run as each array task would be.
(cd "$raw" && find . -name '*.asc' -type f -printf '%h\n' | sort -u) >"$work/folders.txt"
count=$(wc -l <"$work/folders.txt")
for ((task = 1; task <= count; task++)); do
    SLURM_ARRAY_TASK_ID=$task SLURM_CPUS_PER_TASK=2 "$slurm" "$raw" "$work/slurm" "$work/folders.txt" "$n" ||
        fail "Slurm task $task exited with $?"
done
diff -r "$work/expected" "$work/slurm" || fail "the Slurm tasks differ from -d folder by folder"

# Two folders with a file that is gone (a dangling link beside a good file).
for folder in bad-1 bad-2; do
    mkdir "$raw/$folder"
    cp "$sample" "$raw/$folder/good.asc"
    ln -s "$work/nowhere.asc" "$raw/$folder/gone.asc"
done
status=0
"$tree" "$raw" "$work/failing" : "$n" 2>"$work/stderr" || status=$?
[ "$status" -eq 2 ] || fail "with two failing folders decimate-tree exited with $status, not 2"
grep -q "bad-1/gone.asc was not found" "$work/stderr" || fail "no message names bad-1/gone.asc: $(cat "$work/stderr")"
"$DECIMATE" -n "$n" "$sample" >"$work/good.asc"
for folder in bad-1 bad-2; do
    cmp "$work/good.asc" "$work/failing/$folder/good.asc" || fail "$folder/good.asc was not converted"
done
rm -rf "$work/failing/bad-1" "$work/failing/bad-2"
diff -r "$work/expected" "$work/failing" || fail "the good folders differ when others fail"
status=0
echo ./bad-1 >"$work/bad-folders.txt"
SLURM_ARRAY_TASK_ID=1 "$slurm" "$raw" "$work/slurm-bad" "$work/bad-folders.txt" "$n" 2>/dev/null || status=$?
[ "$status" -ne 0 ] || fail "a Slurm task over a folder with a missing file exited with 0"
echo "decimate-tree and decimate-tree.slurm agree with -d folder by folder"
