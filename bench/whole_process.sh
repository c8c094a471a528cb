#!/usr/bin/env bash
# The whole process of a report from an archive, as a script runs it: `liras-d7 --pdf` and
# `--csv` of basic archives of 10k and 100k records made by the examples' generator, each with
# its median wall time and its peak resident memory, and LibreOffice turning the same 10k
# records into a PDF (`soffice --headless --convert-to pdf`) side by side when it is installed.
# Each command runs once to warm the caches (and LibreOffice's profile), then RUNS times.
# Goals: 100k --pdf within 1.0 s and --csv within 0.6 s, each with a peak of at most 100 MB;
# 10k --pdf at least 40 times LibreOffice's speed.
# Usage: bench/whole_process.sh [BUILD_FOLDER] [RUNS]
set -eu
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$source_dir/build}"
runs="${2:-5}"
program="$build/app/liras-d7"
# The generator writes Windows-1251, which both programs read as the ANSI code page of a
# Russian system.
export LANG=ru_RU.UTF-8
unset LC_ALL
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "median_s peak_MB" of RUNS runs of the command, after one run not counted; the peak is the
# largest of the runs.
measure() {
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    local times=() peak=0 start end kib
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=("$(( end - start ))")
        kib=$(tail -n 1 "$work/time")
        [ "$kib" -gt "$peak" ] && peak=$kib
    done
    printf '%s\n' "${times[@]}" | sort -n |
        awk -v peak="$peak" '{ t[NR] = $1 } END { printf "%.3f %d\n", t[int((NR + 1) / 2)] / 1e9, peak / 1024 }'
}

# The commands as arrays: GNU time runs programs, not shell functions.
ours_command_for() {
    ours_command=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "--$1" "$work/ours.$1" "$2")
}
theirs_command=(soffice --headless --norestore "-env:UserInstallation=file://$work/profile"
    --infilter=CSV:59,34,ANSI --convert-to pdf --outdir "$work/theirs")

echo "median of $runs runs, on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for records in 10000 100000; do
    archive="$work/archive_basic_$records.csv"
    python3 "$source_dir/tools/gen_examples.py" --bench "$archive" --records "$records"
    for format in pdf csv; do
        ours_command_for "$format" "$archive"
        read -r seconds peak <<<"$(measure "${ours_command[@]}")"
        printf 'liras-d7 --%s, %6d records: %6.3f s, peak %4d MB, %d bytes\n' \
            "$format" "$records" "$seconds" "$peak" "$(stat -c %s "$work/ours.$format")"
        [ "$format" = pdf ] && [ "$records" = 10000 ] && ours_10k_pdf="$seconds"
    done
done

if ! command -v soffice >/dev/null; then
    echo "soffice --convert-to pdf: skipped, LibreOffice is not installed"
    exit 0
fi
archive="$work/archive_basic_10000.csv"
read -r theirs_s theirs_peak <<<"$(measure "${theirs_command[@]}" "$archive")"
printf 'soffice --convert-to pdf, 10000 records: %6.3f s, peak %4d MB, %d bytes\n' \
    "$theirs_s" "$theirs_peak" "$(stat -c %s "$work/theirs/archive_basic_10000.pdf")"
awk -v a="$ours_10k_pdf" -v b="$theirs_s" 'BEGIN { printf "liras-d7 --pdf is %.1f times as fast\n", b / a }'
