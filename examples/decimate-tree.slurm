#!/usr/bin/env bash
# A Slurm job array over a tree of folders of spectra: array task I
# converts the I-th folder of FOLDER_LIST (one folder a line, relative to
# SOURCE) with `spectrel-decimate -d` into the same folder under TARGET, on
# the cores Slurm gives the task. Make the list and submit one task per
# line, from the folder that holds this script:
#
#   (cd /data/raw && find . -name '*.asc' -type f -printf '%h\n' | sort -u) >folders.txt
#   sbatch --array=1-$(wc -l <folders.txt) decimate-tree.slurm /data/raw /data/small "$PWD/folders.txt" 8
#
# A task's exit status is the converter's (0, or 1 when a file of its folder
# failed); sacct lists the tasks that failed. DECIMATE names another
# converter program.
#SBATCH --job-name=spectrel-decimate
#SBATCH --cpus-per-task=4
#SBATCH --output=spectrel-decimate-%A_%a.log
set -euo pipefail
if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "Usage: sbatch --array=1-COUNT decimate-tree.slurm SOURCE TARGET FOLDER_LIST [N]" >&2
    exit 2
fi
source=$(realpath -e "$1")
target=$(realpath -m "$2")
list=$(realpath -e "$3")
n=${4:-16}
task=${SLURM_ARRAY_TASK_ID:?run as a Slurm array task (sbatch --array)}
folder=$(sed -n "${task}p" "$list")
[ -n "$folder" ] || { echo "$list has no line $task" >&2; exit 2; }
cd "$source"
mkdir -p "$target/$folder"
exec "${DECIMATE:-spectrel-decimate}" -n "$n" -j "${SLURM_CPUS_PER_TASK:-1}" -d "$target/$folder" "$folder"/*.asc
