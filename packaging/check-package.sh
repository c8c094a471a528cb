#!/usr/bin/env bash
# Makes the Debian package from a build folder and checks it as it lands on a machine: its file
# list and fields, the desktop entry and the metainfo validated, lintian, the archives' MIME
# type as the desktop's own tools see it, and the unpacked program answering --version and
# exporting the archive's report to CSV with no display and with the system's Qt.
# Usage: check-package.sh BUILD_FOLDER VERSION ARCHIVE [ARCHIVE...]
set -u
build="$1"
version="$2"
archive="$3"
examples=("${@:3}")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# The package goes to the temporary folder, so the build folder keeps no leftovers.
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
package="$work/out/liras-d7_${version}_amd64.deb"
[ -f "$package" ] || { ls "$work/out" >&2; fail "cpack did not make $(basename "$package")"; exit 1; }

expected="$work/expected" actual="$work/actual"
LC_ALL=C sort >"$expected" <<'EOF'
./usr/bin/liras-d7
./usr/share/applications/liras-d7.desktop
./usr/share/doc/liras-d7/changelog.gz
./usr/share/doc/liras-d7/copyright
./usr/share/doc/liras-d7/examples/ARCHIVE/archive_basic.csv
./usr/share/doc/liras-d7/examples/ARCHIVE/archive_individual.csv
./usr/share/icons/hicolor/128x128/apps/liras-d7.png
./usr/share/icons/hicolor/256x256/apps/liras-d7.png
./usr/share/icons/hicolor/48x48/apps/liras-d7.png
./usr/share/icons/hicolor/scalable/apps/liras-d7.svg
./usr/share/liras-d7/conn.gmm
./usr/share/liras-d7/help/connect.html
./usr/share/liras-d7/help/index.html
./usr/share/liras-d7/help/menus.html
./usr/share/liras-d7/help/report.html
./usr/share/liras-d7/open.gmm
./usr/share/liras-d7/power.gmm
./usr/share/liras-d7/лирас.chm
./usr/share/man/man1/liras-d7.1.gz
./usr/share/metainfo/ru.nordvekt.liras_d7.metainfo.xml
./usr/share/mime/packages/liras-d7.xml
EOF
dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | LC_ALL=C sort >"$actual"
diff -u "$expected" "$actual" >&2 || fail "the package's files differ from the list"

depends="$(dpkg-deb -f "$package" Depends)"
for needed in fonts-liberation2 fonts-wine qt6-translations-l10n libqt6widgets6 libqt6charts6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg-deb -x "$package" "$root"

entry="$root/usr/share/applications/liras-d7.desktop"
desktop-file-validate "$entry" >&2 || fail "desktop-file-validate"
# The program finds its help and the guide's animations in its working folder.
grep -qx 'Path=/usr/share/liras-d7' "$entry" || fail "the entry's Path is not /usr/share/liras-d7"
grep -qx 'Exec=liras-d7 %F' "$entry" || fail "the entry's Exec is not 'liras-d7 %F'"
grep -qx 'MimeType=text/x-liras-d7-archive;' "$entry" || fail "the entry's MimeType is not the archives' type alone"
# Docks and task bars match the windows' class to the entry.
grep -qx 'StartupWMClass=liras-d7' "$entry" || fail "the entry's StartupWMClass is not liras-d7"
# The examples in the package are the sources' own.
for example in "${examples[@]}"; do
    cmp -s "$example" "$root/usr/share/doc/liras-d7/examples/ARCHIVE/$(basename "$example")" \
        || fail "the package's $(basename "$example") differs from the sources'"
done

# File managers tell the archives by their first bytes, in every encoding the program reads,
# and offer the program for them; any other CSV file stays text/csv. The desktop's tools read
# the unpacked package's MIME database and entry, as the package's triggers make them.
desktop="$work/desktop"
mkdir -p "$desktop/share" "$desktop/home"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$desktop/share/"
update-mime-database "$desktop/share/mime" >/dev/null || fail "update-mime-database"
update-desktop-database "$desktop/share/applications" || fail "update-desktop-database"
# Each desktop asks its own resolver: with no desktop set (openbox, i3, a terminal) xdg-mime asks
# File::MimeInfo's mimetype, which ranks a file's name over weak magic; GNOME asks gio, KDE
# kmimetypefinder5. A resolver that is not installed is said so and left unchecked.
session_env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u KDE_SESSION_VERSION
             -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY
             XDG_DATA_HOME="$desktop/home" XDG_CONFIG_HOME="$desktop/home" XDG_DATA_DIRS="$desktop/share:/usr/share")
resolvers=()
if command -v mimetype >/dev/null; then resolvers+=(none); else
    echo "NOT CHECKED: no desktop set: mimetype (package libfile-mimeinfo-perl) is not installed" >&2; fi
if command -v gio >/dev/null; then resolvers+=(GNOME); else
    echo "NOT CHECKED: GNOME: gio (package libglib2.0-bin) is not installed" >&2; fi
if command -v kmimetypefinder5 >/dev/null; then resolvers+=(KDE); else
    echo "NOT CHECKED: KDE: kmimetypefinder5 (package kde-cli-tools) is not installed" >&2; fi
query_type() { # RESOLVER FILE
    case "$1" in
        none) "${session_env[@]}" xdg-mime query filetype "$2" ;;
        GNOME) "${session_env[@]}" XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$2" ;;
        KDE) "${session_env[@]}" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 xdg-mime query filetype "$2" ;;
    esac
}
samples="$work/samples"
mkdir -p "$samples"
for kind in basic individual; do
    word="Основной"
    [ "$kind" = individual ] && word="Индивид."
    header="$word x v003"$'\r\n'"second line"$'\r\n'
    printf '%s' "$header" | iconv -f UTF-8 -t CP1251 >"$samples/$kind-cp1251.csv"
    { printf '\xef\xbb\xbf'; printf '%s' "$header"; } >"$samples/$kind-utf8.csv"
    { printf '\xff\xfe'; printf '%s' "$header" | iconv -f UTF-8 -t UTF-16LE; } >"$samples/$kind-utf16le.csv"
    { printf '\xfe\xff'; printf '%s' "$header" | iconv -f UTF-8 -t UTF-16BE; } >"$samples/$kind-utf16be.csv"
done
printf 'Name;Value\r\nOsnovnoy;1\r\n' >"$samples/ordinary.csv"
for resolver in "${resolvers[@]}"; do
    for file in "${examples[@]}" "$samples"/*-*.csv; do
        type="$(query_type "$resolver" "$file")"
        [ "$type" = text/x-liras-d7-archive ] || fail "$(basename "$file") is '$type' to the desktop ($resolver)"
    done
    type="$(query_type "$resolver" "$samples/ordinary.csv")"
    [ "$type" = text/csv ] || fail "an ordinary CSV file is '$type' to the desktop ($resolver)"
    echo "MIME types checked: $resolver" >&2
done
handler="$("${session_env[@]}" XDG_CURRENT_DESKTOP=GNOME xdg-mime query default text/x-liras-d7-archive)"
[ "$handler" = liras-d7.desktop ] || fail "the archives' handler is '$handler'"

metainfo="$root/usr/share/metainfo/ru.nordvekt.liras_d7.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

lintian --fail-on error,warning "$package" >&2 || fail "lintian"
# The manual page renders without a complaint.
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/liras-d7.1.gz" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "the manual page: $warnings"

answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH \
    "$root/usr/bin/liras-d7" --version 2>&1)"
[ "$answer" = "ЛИРАС-Д7 $version" ] || fail "--version answered: $answer"

# As a Russian user's system runs it: the CSV is written in Windows-1251.
csv="$work/report.csv"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH -u LC_ALL LANG=ru_RU.UTF-8 \
    "$root/usr/bin/liras-d7" --csv "$csv" "$archive" >&2 || fail "--csv ended with $?"
# The report's title line: the program's name in Windows-1251, then today's date.
head -c 9 "$csv" 2>/dev/null | cmp -s - <(printf 'ЛИРАС-Д7;' | iconv -f UTF-8 -t CP1251) \
    || fail "--csv wrote no report title: $(head -c 40 "$csv" 2>/dev/null | od -c | head -2)"

[ "$status" -eq 0 ] && echo "Package $(basename "$package") checked"
exit "$status"
