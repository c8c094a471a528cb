#!/usr/bin/env bash
# Makes the Windows setup program and the portable .zip from a cross build folder and checks
# them as they land on a machine, under Wine in a prefix of their own: the files of the .zip;
# the silent installation (/S) with its folder, Start-menu shortcut, "Programs and Features"
# entry and "Open with" entries for .csv; the installed program answering --version, which
# loads every DLL it imports; and the silent uninstallation taking all of that away again while
# the .csv type's default program, other programs' entries and the user's own setting stay.
# Usage: check-installer.sh BUILD_FOLDER VERSION
set -u
build="$1"
version="$2"
work="$(mktemp -d)"
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

wine=/usr/lib/wine/wine64
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY
# The prefix's server goes with the prefix; it outlives the programs by a few seconds.
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
wait_for_wine() { /usr/lib/wine/wineserver -w; }
# A key exported as text (Wine writes .reg files in UTF-16), empty when there is no such key.
registry() {
    rm -f "$work/key.reg"
    "$wine" reg export "$1" 'Z:'"${work//\//\\}"'\key.reg' /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
}
has_line() { grep -qxF -- "$2" <<<"$1" || fail "$3 lacks: $2"; }

(cd "$build" && cpack -G "NSIS;ZIP" -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
setup="$work/out/liras-d7-$version-win64.exe"
zip="$work/out/liras-d7-$version-win64.zip"
[ -f "$setup" ] && [ -f "$zip" ] || { ls "$work/out" >&2; fail "cpack did not make both packages"; exit 1; }

# Everything the program loads and nothing more: the DLLs its import tables name, the plugins
# Qt loads by name, Qt's Russian texts, the help and the guide's animations.
expected="$work/expected" actual="$work/actual"
LC_ALL=C sort >"$expected" <<'EOF'
Qt6Charts.dll
Qt6Core.dll
Qt6Gui.dll
Qt6PrintSupport.dll
Qt6Widgets.dll
conn.gmm
imageformats/qgif.dll
imageformats/qjpeg.dll
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
liras-d7.com
liras-d7.exe
open.gmm
platforms/qwindows.dll
power.gmm
styles/qmodernwindowsstyle.dll
translations/qtbase_ru.qm
zlib1.dll
лирас.chm
EOF
unzip -Z1 "$zip" | grep -v '/$' | sed "s|^liras-d7-$version-win64/||" | LC_ALL=C sort >"$actual"
diff -u "$expected" "$actual" >&2 || fail "the .zip's files differ from the list"

"$wine" wineboot -i >/dev/null 2>&1 || { fail "wineboot"; exit 1; }
"$wine" winecfg -v win10 >/dev/null 2>&1
# Another program is the .csv type's default and is listed for it; the guide was closed for good.
"$wine" reg add 'HKLM\Software\Classes\.csv' /ve /d Other.CSV /f >/dev/null 2>&1
"$wine" reg add 'HKLM\Software\Classes\.csv\OpenWithProgids' /v Other.CSV /d "" /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Nordvekt\LIRAS\2.0' /v Start /d 2 /f >/dev/null 2>&1
wait_for_wine

"$wine" "$setup" /S || fail "the setup program ended with $?"
wait_for_wine
folder="$WINEPREFIX/drive_c/Program Files/LIRAS-D7"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ЛИРАС-Д7.lnk"
(cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$actual"
(cat "$expected"; echo uninstall.exe) | LC_ALL=C sort | diff -u - "$actual" >&2 \
    || fail "the installed files differ from the list"
[ -f "$shortcut" ] || fail "no Start-menu shortcut ЛИРАС-Д7"

uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\LIRAS-D7'
entry="$(registry "$uninstall_key")"
has_line "$entry" '"DisplayName"="ЛИРАС-Д7"' "the uninstall entry"
has_line "$entry" "\"DisplayVersion\"=\"$version\"" "the uninstall entry"
has_line "$entry" '"DisplayIcon"="C:\\Program Files\\LIRAS-D7\\liras-d7.exe,0"' "the uninstall entry"
has_line "$entry" '"UninstallString"="\"C:\\Program Files\\LIRAS-D7\\uninstall.exe\""' "the uninstall entry"
grep -q '^"Publisher"' <<<"$entry" && fail "the uninstall entry names a publisher"
csv="$(registry 'HKEY_LOCAL_MACHINE\Software\Classes\.csv')"
has_line "$csv" '@="Other.CSV"' "the .csv type"
has_line "$csv" '"Other.CSV"=""' "the .csv type"
has_line "$csv" '"LIRAS-D7.csv"=""' "the .csv type"
open_command='@="\"C:\\Program Files\\LIRAS-D7\\liras-d7.exe\" \"%1\""'
has_line "$(registry 'HKEY_LOCAL_MACHINE\Software\Classes\LIRAS-D7.csv')" "$open_command" "the program's file type"
application="$(registry 'HKEY_LOCAL_MACHINE\Software\Classes\Applications\liras-d7.exe')"
has_line "$application" "$open_command" "the program's application entry"
has_line "$application" '".csv"=""' "the program's application entry"

# The name is in Cyrillic, which the prefix's code page may not have; the version is not.
answer="$("$wine" "C:\\Program Files\\LIRAS-D7\\liras-d7.exe" --version 2>&1 | tr -d '\r')"
[[ "$answer" == *" $version" ]] || fail "the installed program's --version answered: $answer"
wait_for_wine

"$wine" "C:\\Program Files\\LIRAS-D7\\uninstall.exe" /S || fail "the uninstaller ended with $?"
wait_for_wine
[ -e "$folder" ] && fail "the uninstaller left $(cd "$folder" && find . | tr '\n' ' ')"
[ -e "$shortcut" ] && fail "the uninstaller left the Start-menu shortcut"
[ -n "$(registry "$uninstall_key")" ] && fail "the uninstaller left the uninstall entry"
[ -n "$(registry 'HKEY_LOCAL_MACHINE\Software\Classes\LIRAS-D7.csv')" ] && fail "the uninstaller left the file type"
[ -n "$(registry 'HKEY_LOCAL_MACHINE\Software\Classes\Applications\liras-d7.exe')" ] \
    && fail "the uninstaller left the application entry"
csv="$(registry 'HKEY_LOCAL_MACHINE\Software\Classes\.csv')"
has_line "$csv" '@="Other.CSV"' "the .csv type after uninstalling"
has_line "$csv" '"Other.CSV"=""' "the .csv type after uninstalling"
grep -qF 'LIRAS-D7' <<<"$csv" && fail "the uninstaller left the program in the .csv type"
has_line "$(registry 'HKEY_CURRENT_USER\Software\Nordvekt\LIRAS\2.0')" '"Start"="2"' "the user's setting"

[ "$status" -eq 0 ] && echo "Installer $(basename "$setup") and $(basename "$zip") checked"
exit "$status"
