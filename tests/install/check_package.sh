#!/usr/bin/env bash
# check_package.sh <cpack command> <build folder> <project version>
# Builds the Debian package of an already built tree into a temporary folder and checks its name,
# its control fields, its contents and what lintian says of it. Exits 77 (skipped) when the
# Debian tools that the package needs are not installed.
set -uo pipefail
cpack=$1 build=$2 version=$3

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (Debian package dpkg-dev)"
        exit 77
    fi
done
out=$(mktemp -d "${TMPDIR:-/tmp}/velmar-package.XXXXXX") || exit 1
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack -G DEB failed"
    exit 1
fi
deb=$out/velmar-assistenza_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    ls "$out"
    echo "FAIL: no $(basename "$deb")"
    exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmar-assistenza ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = net ] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer '$(field Maintainer)' has no e-mail address"
# The dependencies come from the binaries: Qt's widget library must be among them.
[[ $(field Depends) == *libqt6widgets6* ]] || fail "Depends '$(field Depends)' lacks libqt6widgets6"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/VelmarAssistenza4 ./usr/share/applications/it.velmar.Assistenza.desktop \
            ./usr/share/doc/velmar-assistenza/copyright ./usr/share/doc/velmar-assistenza/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
! grep -vq ' root/root ' <<<"$contents" || fail "not every file in the package belongs to root"

if command -v lintian >/dev/null; then
    # Errors fail the check; warnings and notes are shown.
    report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges')
    [ -z "$report" ] || echo "$report"
    ! grep -q '^E: ' <<<"$report" || fail "lintian reports errors"
else
    echo "SKIPPED: lintian is not installed (Debian package lintian)"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package $(basename "$deb") is as expected"
