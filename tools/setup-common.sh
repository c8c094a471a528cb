# Shared by ./run and ./test: install what is missing, then configure and build into build/.
# Sourced, not run.

packages=(
    g++ cmake ninja-build pkg-config
    fusefat dosfstools
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxcb1-dev zlib1g-dev
    fonts-liberation2 fonts-wine poppler-utils qpdf fp-utils libbenchmark-dev
    python3 python3-fonttools imagemagick
    qt6-translations-l10n xdg-utils libfile-mimeinfo-perl xvfb
    dpkg-dev desktop-file-utils appstream lintian shared-mime-info libglib2.0-bin man-db
    kde-cli-tools
)

# What tools/build-windows.sh needs beside them: the MinGW-w64 cross compiler and the zlib
# that Qt for Windows links, Wine to run the tests, the locale that gives Wine's programs
# the Cyrillic ANSI code page (generated into the build folder), the help compiler, Qt's
# Russian texts, which the Windows Qt lacks (its translation files are the same on every system),
# the installer's compiler, and the faces the tests draw with (Qt's offscreen platform on
# Windows reads fonts from one folder, which the build links them into).
windows_packages=(
    cmake ninja-build fp-utils
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine locales
    qt6-translations-l10n nsis fonts-liberation2 fonts-wine
)

# install_missing [PACKAGE...]: the packages above unless others are named.
install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${packages[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "This system has no apt-get. Install these packages by hand: ${missing[*]}" >&2
        exit 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Installing ${missing[*]} needs root, and this system has no sudo: run as root." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || { echo "apt-get update failed" >&2; exit 1; }
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || { echo "Could not install: ${missing[*]}" >&2; exit 1; }
}

build_project() {
    local root="$1"
    if [ ! -f "$root/build/build.ninja" ]; then
        cmake -S "$root" -B "$root/build" -G Ninja || exit 1
    fi
    cmake --build "$root/build" || exit 1
}
