#!/usr/bin/env bash
# Builds, once, what the Windows program is linked with: Qt, libcurl (Schannel), libsodium,
# GoogleTest and OpenSSL (for the tests' loopback https server only), for 64-bit Windows with
# Debian's mingw-w64, from Debian's own source packages of the versions the Linux build uses.
#
#   tools/windows/prerequisites.sh            build what is missing, then print the cache path
#   tools/windows/prerequisites.sh --path     print the cache path only (nothing is built)
#   VELMAR_WINDOWS_JOBS=N ...                 parallel jobs (default: the number of cores)
#
# Everything goes to ${XDG_CACHE_HOME:-$HOME/.cache}/velmar-windows/<versions>/, outside the
# repository:
#   src/      the extracted source packages
#   build/    the build trees (kept, so an interrupted build resumes where it stopped)
#   qt/       Qt, built in place (its build tree is its install tree)
#   prefix/   libcurl, libsodium, GoogleTest, OpenSSL
#   stamps/   one file per finished step; a step with its stamp is never run again
#   complete  written last: the cache is whole
# Safe to interrupt and run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
started=$(date +%s)

upstream_version() {   # installed Debian version of a binary package, upstream part only
    local v
    v=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null) || { echo "prerequisites: $1 is not installed" >&2; exit 1; }
    v=${v#*:}; v=${v%-*}; echo "${v%+dfsg*}"
}
debian_version() { dpkg-query -W -f='${Version}' "$1"; }

# The Windows libraries follow the Linux build's own: the same upstream versions.
qt_version=$(upstream_version qt6-base-dev)
curl_version=$(upstream_version libcurl4-openssl-dev)
sodium_version=$(upstream_version libsodium-dev)
ssl_version=$(upstream_version libssl-dev)
gtest_version=$(upstream_version googletest)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmar-windows/qt-${qt_version}_curl-${curl_version}_sodium-${sodium_version}_openssl-${ssl_version}_gtest-${gtest_version}
if [ "${1:-}" = --path ]; then echo "$cache"; exit 0; fi

jobs=${VELMAR_WINDOWS_JOBS:-$(nproc)}
src=$cache/src build=$cache/build qt=$cache/qt prefix=$cache/prefix stamps=$cache/stamps
mkdir -p "$src" "$build" "$prefix" "$stamps"
log=$cache/prerequisites.log
# The libraries are configured with a copy of the toolchain file kept in the cache, so that
# their build trees never depend on where the repository lies.
toolchain=$cache/mingw-w64-x86_64.cmake
cmp -s "$root/tools/windows/mingw-w64-x86_64.cmake" "$toolchain" ||
    cp "$root/tools/windows/mingw-w64-x86_64.cmake" "$toolchain"
host=x86_64-w64-mingw32

say() { printf 'prerequisites [%s +%ss] %s\n' "$(date +%H:%M:%S)" "$(( $(date +%s) - started ))" "$*"; }
done_step() { [ -f "$stamps/$1" ]; }
mark() { date -u +%FT%TZ >"$stamps/$1"; }
sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

say "cache: $cache"

# ---- packages ----------------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
          dpkg-dev cmake ninja-build perl python3 make pkg-config autoconf automake libtool googletest wine wine64 nsis osslsigncode)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    say "installing ${missing[*]}"
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi

# ---- Debian's source packages ------------------------------------------------------------
# apt-get source needs a deb-src entry. One is added beside the machine's own Debian entries,
# with the same addresses, suites and keys, copied from them (no address is written here).
have_deb_src() {
    grep -rqsE '^\s*(Types:.*deb-src|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_deb_src; then
    say "adding a deb-src entry beside the existing Debian sources"
    entry=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # deb822: every stanza of type deb becomes one of type deb-src.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && /debian/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$entry"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        grep -E '^\s*deb\s' "$f" | grep debian | sed -E 's/^\s*deb\s/deb-src /' >>"$entry" || true
    done
    [ -s "$entry" ] || { echo "prerequisites: no Debian entry found in /etc/apt to copy" >&2; exit 1; }
    if grep -q '^Types:' "$entry"; then dest=/etc/apt/sources.list.d/velmar-deb-src.sources
    else dest=/etc/apt/sources.list.d/velmar-deb-src.list; fi
    "${sudo_cmd[@]}" install -m 644 "$entry" "$dest"
    rm -f "$entry"
    "${sudo_cmd[@]}" apt-get update -o DPkg::Lock::Timeout=300
fi

# fetch <source package> <binary package whose version to match> <directory name pattern>
fetch() {
    local source=$1 binary=$2 step=fetch-$1
    done_step "$step" && return
    say "fetching and extracting Debian's source of $source"
    local tmp=$src/.tmp-$source
    rm -rf "$tmp"; mkdir -p "$tmp"
    # The installed version's source first, else the archive's newest. A mirror that has lost
    # the Debian part of a package while keeping its upstream tarball still gives the source.
    if ! (cd "$tmp" && { apt-get source -q "$source=$(debian_version "$binary")" ||
                         apt-get source -q "$source"; }) >>"$log" 2>&1; then
        local orig
        orig=$(find "$tmp" -maxdepth 1 -name "${source}_*.orig.tar.*" ! -name '*.asc' | head -n1)
        [ -n "$orig" ] || { echo "prerequisites: no source of $source could be fetched" >&2; return 1; }
        say "only the upstream tarball of $source could be fetched: building from it"
        tar -xf "$orig" -C "$tmp"
    fi
    local dir
    dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
    rm -rf "${src:?}/$source"
    mv "$dir" "$src/$source"
    rm -rf "$tmp"
    mark "$step"
}

# ---- the small libraries -------------------------------------------------------------------
# They build on one core beside Qt, which takes the rest: Qt takes by far the longest.
small_libraries() {
    local jobs=1 log=$cache/small-libraries-build.log
    # ---- libsodium ---------------------------------------------------------------------------
    if ! done_step sodium; then
        fetch libsodium libsodium-dev
        say "building libsodium $sodium_version"
        # Debian's tarball of this version carries no generated configure script.
        [ -x "$src/libsodium/configure" ] || (cd "$src/libsodium" && autoreconf -fi >>"$log" 2>&1)
        mkdir -p "$build/sodium"
        (cd "$build/sodium" &&
         "$src/libsodium/configure" --host=$host --prefix="$prefix" --disable-static --enable-shared \
            --disable-dependency-tracking CC=$host-gcc-posix >>"$log" 2>&1 &&
         make -j"$jobs" >>"$log" 2>&1 && make install >>"$log" 2>&1)
        mark sodium
    fi

    # ---- cpp-httplib: Debian's package splits it into a library; its source is one header ----
    if ! done_step httplib; then
        fetch cpp-httplib libcpp-httplib-dev
        mkdir -p "$prefix/include"
        cp "$src/cpp-httplib/httplib.h" "$prefix/include/httplib.h"
        mark httplib
    fi

    # ---- GoogleTest (the sources Debian installs) --------------------------------------------
    if ! done_step gtest; then
        say "building GoogleTest $gtest_version"
        cmake -S /usr/src/googletest -B "$build/gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
              -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
              -Dgtest_disable_pthreads=OFF >>"$log" 2>&1
        cmake --build "$build/gtest" -j"$jobs" >>"$log" 2>&1
        cmake --install "$build/gtest" >>"$log" 2>&1
        mark gtest
    fi

    # ---- libcurl with Schannel, HTTP(S) only -------------------------------------------------
    if ! done_step curl; then
        fetch curl libcurl4-openssl-dev
        say "building libcurl $curl_version (Schannel)"
        cmake -S "$src/curl" -B "$build/curl" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
              -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
              -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DHTTP_ONLY=ON \
              -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF \
              -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF \
              -DUSE_WIN32_IDN=OFF -DCURL_USE_GSSAPI=OFF -DENABLE_UNIX_SOCKETS=OFF -DCURL_DISABLE_LDAP=ON \
              -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none >>"$log" 2>&1
        cmake --build "$build/curl" -j"$jobs" >>"$log" 2>&1
        cmake --install "$build/curl" >>"$log" 2>&1
        mark curl
    fi

    # ---- OpenSSL: only for the tests' loopback https server ------------------------------------
    if ! done_step openssl; then
        fetch openssl libssl-dev
        say "building OpenSSL $ssl_version (static, for the tests' https server)"
        rm -rf "$build/openssl"; cp -a "$src/openssl" "$build/openssl"
        (cd "$build/openssl" &&
         ./Configure mingw64 --cross-compile-prefix=$host- --prefix="$prefix" --libdir=lib \
            no-shared no-tests no-module no-legacy no-engine >>"$log" 2>&1 &&
         make -j"$jobs" CC=$host-gcc-posix build_libs >>"$log" 2>&1 && make CC=$host-gcc-posix install_dev >>"$log" 2>&1)
        mark openssl
    fi
}

small_log=$cache/small-libraries.log
small_libraries >"$small_log" 2>&1 &
small_pid=$!
trap 'kill "$small_pid" 2>/dev/null || true' EXIT

# ---- Qt: Core, Gui, Widgets, Network, Test and the plugins the program loads ---------------
# Debian's own moc, rcc and uic serve as host tools. Tablet events stay off (the tarball has no
# wintab.h, which the windows plugin includes for them); OpenGL stays on (the windows plugin of
# this version does not compile without it). Qt is built in place, so only the targets named
# below are compiled and nothing needs installing.
qt_targets=(Core Gui Widgets Network Test QWindowsIntegrationPlugin QOffscreenIntegrationPlugin
            QWindowsVistaStylePlugin QICOPlugin QJpegPlugin QGifPlugin)
if ! done_step qt; then
    fetch qt6-base qt6-base-dev
    if ! done_step qt-configure; then
        say "configuring Qt $qt_version"
        cmake -S "$src/qt6-base" -B "$qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
              -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
              -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
              -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
              -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
              -DFEATURE_vulkan=OFF -DFEATURE_system_zlib=OFF -DFEATURE_tabletevent=OFF \
              -DFEATURE_openssl=OFF -DINPUT_openssl=no >>"$log" 2>&1
        mark qt-configure
    fi
    # The library with WinMain that a windowed program links, under whatever name this version
    # gives its target.
    mapfile -t entry_points < <(ninja -C "$qt" -t targets all | awk -F: '/^EntryPoint[A-Za-z]*: phony/ { print $1 }')
    qt_targets+=("${entry_points[@]}")
    total=$(ninja -C "$qt" -n "${qt_targets[@]}" 2>/dev/null | grep -c '^\[' || true)
    say "building Qt: $total steps left (progress: tail -f $log)"
    # Ninja prints [done/total]; every 50th step is echoed here, the rest goes to the log.
    ninja -C "$qt" -j"$jobs" "${qt_targets[@]}" 2>&1 | tee -a "$log" |
        awk '/^\[[0-9]+\/[0-9]+\]/ { split(substr($1, 2, length($1) - 2), n, "/"); if (n[1] % 50 == 0 || n[1] == n[2])
                 printf "prerequisites   Qt %s/%s\n", n[1], n[2]; fflush() }
             /FAILED|error:/ { print; fflush() }'
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "prerequisites: the Qt build failed; see $log" >&2; exit 1; }
    mark qt
fi

say "waiting for the small libraries (log: $small_log)"
if ! wait "$small_pid"; then
    cat "$small_log" >&2
    echo "prerequisites: a small library failed to build; see $log" >&2
    exit 1
fi
trap - EXIT
grep '^prerequisites' "$small_log" || true

date -u +%FT%TZ >"$cache/complete"
say "done in $(( $(date +%s) - started )) s; cache complete: $cache"
echo "$cache"
