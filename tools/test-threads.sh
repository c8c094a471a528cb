#!/usr/bin/env bash
# Builds the exports' tests and the program once more into build-tsan/ with ThreadSanitizer and
# runs them headless, then the command line's --pdf and --csv of a generated archive of 100k
# records: every export thread of ours is watched, the page writer's and the compressor's.
# Only those targets are built, to keep the time down. Qt and zlib are not built for it, so it
# sees none of their own memory accesses; what it still reports inside them alone is suppressed
# by library name in tools/tsan.supp, and nothing of ours is. Any report fails the run. Run
# after ./test, which installs the tools.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
tests=(tst_flatequeue tst_pdfwriter tst_csvwriter tst_reportjob tst_outputidentity
       tst_exportfaults tst_pdfexport tst_csvexport tst_reportexport tst_commandline)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLIRAS_THREAD_SANITIZE=ON "${launcher[@]}" || exit 1
fi
cmake --build "$build" --target liras-d7 "${tests[@]}" || exit 1

# Qt's own event dispatcher instead of GLib's, whose slice allocator the sanitizer cannot
# follow across threads; suppressing it would name a library neither ours nor Qt's.
export QT_NO_GLIB=1
# A test that starts the program forks while Qt has threads; the child only runs exec().
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 die_after_fork=0 suppressions=$root/tools/tsan.supp"
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -R "$pattern") || exit 1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/gen_examples.py" --bench "$work/archive.csv" --records 100000 || exit 1
for format in pdf csv; do
    # The generated archive is Windows-1251, read as the ANSI code page of a Russian system.
    env -u DISPLAY -u WAYLAND_DISPLAY LANG=ru_RU.UTF-8 LC_ALL= \
        "$build/app/liras-d7" "--$format" "$work/report.$format" "$work/archive.csv" ||
        { echo "--$format of 100k records failed under ThreadSanitizer" >&2; exit 1; }
    echo "--$format of 100k records: no report of ThreadSanitizer"
done
