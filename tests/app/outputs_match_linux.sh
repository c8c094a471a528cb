#!/usr/bin/env bash
# The Windows program's reports are the Linux program's, byte for byte: for each archive given,
# `--csv` and `--pdf` to a file and `--csv -` to standard output, run by both programs on the same
# day, must give the same bytes; of a PDF only the dates of its document information and its /ID
# may differ (they come from the clock and the file name).
# Usage: outputs_match_linux.sh WINE_RUN WINDOWS_PROGRAM LINUX_PROGRAM SCRATCH ARCHIVE...
set -u
wine_run="$1" windows="$2" linux="$3" scratch="$4"
shift 4
[ $# -gt 0 ] || { echo "no archives given" >&2; exit 2; }
[ -x "$linux" ] || { echo "$linux is missing: build the Linux program first (./test)" >&2; exit 2; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2

# Each archive also as UTF-16 with its byte-order mark and with bare LF line ends, the other
# forms the reader takes.
archives=()
for archive in "$@"; do
    name="$(basename "$archive" .csv)"
    archives+=("$archive")
    if head -c3 "$archive" | cmp -s - <(printf '\xEF\xBB\xBF'); then
        tail -c +4 "$archive" | iconv -f UTF-8 -t UTF-16 > "$scratch/$name-utf16.csv" || exit 2
        archives+=("$scratch/$name-utf16.csv")
    fi
    tr -d '\r' < "$archive" > "$scratch/$name-lf.csv" || exit 2
    archives+=("$scratch/$name-lf.csv")
done
set -- "${archives[@]}"

# Both programs in Russian, as the instrument's users run them (wine-run.sh sets it for Wine).
linux_run() {
    env -u LC_ALL -u LC_CTYPE LANG=ru_RU.UTF-8 "$linux" "$@"
}

without_clock() {
    LC_ALL=C perl -0777 -pe 's/D:\d{14}/D:00000000000000/g; s{/ID \[<[0-9A-F]{32}> <[0-9A-F]{32}>\]}{/ID [<0> <0>]}g' "$1"
}

failed=0
checked=0
for archive in "$@"; do
    name="$(basename "$archive" .csv)"
    for format in csv pdf; do
        linux_out="$scratch/$name.linux.$format"
        windows_out="$scratch/$name.windows.$format"
        linux_run --$format "$linux_out" "$archive" 2>"$scratch/$name.linux.$format.err"
        linux_code=$?
        "$wine_run" "$windows" --$format "Z:$windows_out" "Z:$archive" 2>"$scratch/$name.windows.$format.err"
        windows_code=$?
        checked=$((checked + 1))
        if [ "$linux_code" != "$windows_code" ]; then
            echo "FAIL $name --$format: exit code $windows_code on Windows, $linux_code on Linux"
            failed=$((failed + 1))
        elif ! cmp -s <(without_clock "$linux_out") <(without_clock "$windows_out"); then
            echo "FAIL $name --$format: the reports differ ($(cmp <(without_clock "$linux_out") <(without_clock "$windows_out") 2>&1 | head -1))"
            failed=$((failed + 1))
        else
            echo "PASS $name --$format ($(stat -c %s "$windows_out") bytes)"
        fi
    done
    # Standard output is written in binary: no CR is added before a LF.
    checked=$((checked + 1))
    if cmp -s <(linux_run --csv - "$archive" 2>/dev/null) <("$wine_run" "$windows" --csv - "Z:$archive" 2>/dev/null); then
        echo "PASS $name --csv -"
    else
        echo "FAIL $name --csv -: standard output differs"
        failed=$((failed + 1))
    fi
done
echo "$((checked - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
