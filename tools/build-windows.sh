#!/usr/bin/env bash
# Builds the Windows program and its tests into build-win/ on this Linux machine: installs what
# is missing, unpacks the Windows Qt toolchain into the build folder, configures with its CMake
# toolchain file and builds. `cd build-win && ctest` then runs the tests under Wine.
# The toolchain (Qt for Windows, the host Qt tools and the toolchain file) is taken from
# LIRAS_WIN_TOOLCHAIN, by default ../shared/toolchains beside the source tree.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LIRAS_WIN_BUILD:-$root/build-win}"
toolchain="${LIRAS_WIN_TOOLCHAIN:-$root/../shared/toolchains}"
qt_version=6.8.0

source "$root/tools/setup-common.sh"
install_missing "${windows_packages[@]}"

for file in mingw-w64-x86_64.cmake qt-$qt_version-mingw-w64-x86_64.tar.xz qt-$qt_version-host-linux-x86_64.tar.xz; do
    [ -f "$toolchain/$file" ] || { echo "$toolchain/$file is missing: set LIRAS_WIN_TOOLCHAIN to the toolchain folder" >&2; exit 1; }
done

# Unpacked once per toolchain: a stamp holds the tarballs' sizes and times, so a new toolchain
# is unpacked again and an unchanged one is not.
unpacked="$build/toolchain"
stamp="$(stat -c '%n %s %Y' "$toolchain"/qt-$qt_version-*.tar.xz)"
if [ "$(cat "$unpacked/.stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$unpacked" && mkdir -p "$unpacked" || exit 1
    for tarball in "$toolchain"/qt-$qt_version-*.tar.xz; do
        tar -xJf "$tarball" -C "$unpacked" || { echo "could not unpack $tarball" >&2; exit 1; }
    done
    cp "$toolchain/mingw-w64-x86_64.cmake" "$unpacked/" || exit 1
    echo "$stamp" > "$unpacked/.stamp"
fi
qt="$unpacked/qt-$qt_version-mingw-w64-x86_64"
host="$unpacked/qt-$qt_version-host-linux-x86_64"
# Qt's Russian texts where that Qt looks for them (its translations folder).
mkdir -p "$qt/translations" && cp -u /usr/share/qt6/translations/qtbase_ru.qm "$qt/translations/" || exit 1

# The Russian locale, for Wine to give the tests the ANSI code page 1251, made into the build
# folder (LOCPATH) rather than into the system.
locale="$build/locale/ru_RU.UTF-8"
if [ ! -f "$locale/LC_CTYPE" ]; then
    mkdir -p "$build/locale" && localedef -i ru_RU -f UTF-8 "$locale"
    [ -f "$locale/LC_CTYPE" ] || { echo "could not make the ru_RU.UTF-8 locale in $locale" >&2; exit 1; }
fi

if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$unpacked/mingw-w64-x86_64.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH="$host" \
        || exit 1
fi
cmake --build "$build" "$@" || exit 1
