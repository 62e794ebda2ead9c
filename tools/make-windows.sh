#!/usr/bin/env bash
# Builds QUILLBECK for 64-bit Windows on Debian 12, installing what is missing:
#
#   bash tools/make-windows.sh [build folder] [-DOPTION=VALUE...]   (default: build-windows)
#   bash tools/make-windows.sh --libraries-only                      (steps 1 and 2 alone)
#
# The options go to CMake: the test command adds -DQUILLBECK_BUILD_TESTS=ON and the Linux build's
# app (-DQUILLBECK_LINUX_APP=...), whose converter the Windows one is compared with.
#
# 1. Debian's MinGW-w64 (POSIX threads), Wine and NSIS, from Debian's packages.
# 2. The libraries Debian ships no MinGW build of, built from Debian's own source packages into
#    a prefix that later runs reuse (QUILLBECK_WINDOWS_PREFIX, default ~/.cache/quillbeck-windows):
#    libogg, libvorbis, FLAC, Opus, mpg123, LAME, libsndfile (static, with all of them), libpng and
#    libjpeg-turbo
#    (JUCE as Debian ships it uses the system's). The sources come through a private apt
#    configuration with deb-src lines; the machine's own sources list is left as it is.
# 3. QUILLBECK itself with cmake/mingw-w64-x86_64.cmake: QUILLBECK.exe (the app and its converter),
#    the VST3 bundle and the installer QUILLBECK-<version>-setup.exe, in the build folder.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-windows
libraries_only=false
if [[ ${1:-} == --libraries-only ]]; then # steps 1 and 2: the test command starts them early
    libraries_only=true
    shift
fi
if (($#)) && [[ $1 != -* ]]; then
    build=$1
    shift
fi
prefix=${QUILLBECK_WINDOWS_PREFIX:-$HOME/.cache/quillbeck-windows}
jobs=$(nproc)
triple=x86_64-w64-mingw32

say() { printf '== %s\n' "$*"; }

# ---- 1. the tools -------------------------------------------------------------------------
tools=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
       wine wine64 nsis python3-markdown cmake ninja-build pkg-config dpkg-dev ccache juce-modules-source)
missing=()
for package in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# ---- 2. the libraries ---------------------------------------------------------------------
mkdir -p "$prefix/src" "$prefix/apt/lists/partial" "$prefix/apt/cache/archives/partial" "$prefix/stamps"

# deb-src lines for the suites the machine installs from, in sources files of our own.
private_apt() {
    apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$prefix/apt/sources.list.d" \
            -o Dir::State::Lists="$prefix/apt/lists" -o Dir::Cache="$prefix/apt/cache" -o Debug::NoLocking=1 \
            -o APT::Sandbox::User=root "$@"
}
private_apt_cache() {
    apt-cache -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$prefix/apt/sources.list.d" \
              -o Dir::State::Lists="$prefix/apt/lists" -o Dir::Cache="$prefix/apt/cache" "$@"
}
mkdir -p "$prefix/apt/sources.list.d"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" > "$prefix/apt/sources.list.d/$(basename "$file" .list).list"
done
for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && sed 's/^Types:.*/Types: deb-src/' "$file" > "$prefix/apt/sources.list.d/$(basename "$file")"
done
if [[ ! -e $prefix/stamps/apt-lists ]] || [[ -n $(find "$prefix/stamps/apt-lists" -mtime +6) ]]; then
    say "reading the source package lists"
    private_apt update -qq
    touch "$prefix/stamps/apt-lists"
fi

# apt-get source fails as a whole when a mirror lacks one file, and mirrors drop the upstream
# signatures (.asc) of some tarballs. Each file is fetched on its own instead, checked against
# the hash of the signed source index, a missing .asc left out, and the package unpacked.
fetch_without_missing_signatures() { # package=version, in the folder the source goes to
    local package=${1%%=*} version=${1#*=} uri name size hash
    while read -r uri name size hash; do # only the files not fetched already
        uri=${uri//\'/}
        if ! /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file "$uri" "$name" "$hash" >/dev/null 2>&1; then
            [[ $name == *.asc ]] && continue
            return 1
        fi
    done < <(private_apt source --print-uris -qq "$1" | grep "^'")
    dpkg-source --no-check -x "${package}_${version#*:}.dsc" >/dev/null
}

# The unpacked source of a Debian source package, in $prefix/src: the newest version a mirror
# has (a suite's newest may be missing from its mirror while the one before is still there).
source_of() {
    local package=$1
    local folder
    folder=$(find "$prefix/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | sort | tail -1)
    if [[ -z $folder ]]; then
        say "fetching the source of $package" >&2
        local version fetched=
        for version in $(private_apt_cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru); do
            if (cd "$prefix/src" && { private_apt source -qq "$package=$version" >/dev/null 2>&1 \
                                      || fetch_without_missing_signatures "$package=$version"; }); then
                fetched=$version
                break
            fi
        done
        [[ -n $fetched ]] || { echo "cannot fetch the source of $package from any mirror" >&2; exit 1; }
        folder=$(find "$prefix/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | sort | tail -1)
    fi
    printf '%s\n' "$folder"
}

cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DQUILLBECK_WINDOWS_PREFIX="$prefix"
             -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
             -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The stamp of a library built with these options: built again when they change.
stamp_of() {
    printf '%s/stamps/%s-%s' "$prefix" "$1" "$(printf '%s\n' "${@:2}" | md5sum | cut -c1-8)"
}

# Builds a library from its Debian source package into the prefix, once for these options:
# its name, the package, how it builds (cmake or configure), the options.
build_library() {
    local name=$1 package=$2 how=$3
    shift 3
    local stamp
    stamp=$(stamp_of "$name" "$how" "$@")
    [[ -e $stamp ]] && return 0
    local source
    source=$(source_of "$package") || exit 1
    say "building $name ($(basename "$source"))"
    rm -rf "$prefix/build/$name"
    mkdir -p "$prefix/build/$name"
    "build_with_$how" "$source" "$prefix/build/$name" "$@" >"$prefix/build-$name.log" 2>&1 \
        || { echo "building $name failed: see $prefix/build-$name.log" >&2; tail -20 "$prefix/build-$name.log" >&2; exit 1; }
    touch "$stamp"
}

build_with_cmake() {
    local source=$1 folder=$2
    shift 2
    cmake -S "$source" -B "$folder" "${cross_cmake[@]}" "$@" && cmake --build "$folder" -j "$jobs" && cmake --install "$folder"
}

build_with_configure() {
    local source=$1 folder=$2
    shift 2
    (cd "$folder" \
        && CC="ccache $triple-gcc-posix" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$source/configure" --host="$triple" \
               --prefix="$prefix" --disable-shared --enable-static "$@" \
        && make -j "$jobs" && make install)
}

build_library ogg libogg cmake -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF
# Debian builds libvorbis with its configure's flags for x86 Linux, then its own -O2: fast-math
# lets the compiler reorder the decoder's float sums, so only the same flags decode the same floats
# as Linux (others differ in the last bits of a third of the samples).
build_library vorbis libvorbis cmake -DBUILD_TESTING=OFF \
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -ffast-math -mno-ieee-fp -D_REENTRANT -fsigned-char"
build_library flac flac cmake -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
    -DWITH_OGG=ON -DBUILD_CXXLIBS=OFF
build_library opus opus configure --disable-doc --disable-extra-programs
# MP3: mpg123 reads, LAME writes (libsndfile wants both), as Debian's libsndfile has them.
build_library mpg123 mpg123 configure --disable-components --enable-libmpg123 --with-default-audio=dummy
build_library lame lame configure --disable-frontend --disable-decoder --disable-gtktest
build_library sndfile libsndfile cmake -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=ON \
    -DENABLE_MPEG=ON -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=ON -DINSTALL_PKGCONFIG_MODULE=ON \
    -DCMAKE_C_FLAGS=-DFLAC__NO_DLL
build_library png libpng1.6 cmake -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
build_library jpeg libjpeg-turbo cmake -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
# The unit tests' framework, for the tests built for Windows and run under Wine.
build_library gtest googletest cmake -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
# JUCE includes jpeglib.h with JPEG_INTERNALS inside a namespace of its own: it needs jpegint.h,
# and jconfig.h's boolean declared there even when windows.h's rpcndr.h declared one already.
cp "$(source_of libjpeg-turbo)/jpegint.h" "$prefix/include/"
sed -i 's|^#ifndef __RPCNDR_H__ .*|#if 1 /* declared in any namespace jpeglib.h is included in */|' "$prefix/include/jconfig.h"

say "the libraries are in $prefix"
$libraries_only && exit 0

# ---- 3. QUILLBECK -------------------------------------------------------------------------
say "building QUILLBECK in $build"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
export PATH="$here/cmake/windows-tools:$PATH" # Windows commands JUCE's build steps call
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
      -DQUILLBECK_WINDOWS_PREFIX="$prefix" -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
      -DCMAKE_BUILD_TYPE=Release -DQUILLBECK_WARNINGS_AS_ERRORS=ON \
      -DQUILLBECK_BUILD_TESTS=OFF -DQUILLBECK_BUILD_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$build" -j "$jobs"
say "built: $build/QUILLBECK-$(sed -n 's/^project(QUILLBECK VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")-setup.exe"
