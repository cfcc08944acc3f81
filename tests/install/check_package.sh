#!/usr/bin/env bash
# check_package.sh <cpack command> <build folder> <package version> <1 when velmar-publish is built>
# Builds the Debian packages of an already built tree into a temporary folder and checks their
# names, their control fields, their contents and what lintian says of them: the customers'
# velmar-assistenza holds nothing of the firm's velmar-publish. Exits 77 (skipped) when the
# Debian tools that the package needs are not installed.
set -uo pipefail
cpack=$1 build=$2 version=$3 with_publish=${4:-0}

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
arch=$(dpkg --print-architecture)
packages=(velmar-assistenza)
[ "$with_publish" = 1 ] && packages+=(velmar-publish)
for package in "${packages[@]}"; do
    deb=$out/${package}_${version}_${arch}.deb
    if [ ! -f "$deb" ]; then
        ls "$out"
        fail "no $(basename "$deb")"
        continue
    fi
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)'"
    [ "$(field Version)" = "$version" ] || fail "$package: Version is '$(field Version)', not $version"
    [[ $(field Maintainer) == *@* ]] || fail "$package: Maintainer '$(field Maintainer)' has no e-mail address"
    contents=$(dpkg-deb -c "$deb")
    ! grep -vq ' root/root ' <<<"$contents" || fail "$package: not every file belongs to root"
    case $package in
    velmar-assistenza)
        [ "$(field Section)" = net ] || fail "Section is '$(field Section)'"
        # The dependencies come from the binaries: Qt's widget library must be among them.
        [[ $(field Depends) == *libqt6widgets6* ]] || fail "Depends '$(field Depends)' lacks libqt6widgets6"
        wanted=(./usr/bin/VelmarAssistenza4 ./usr/share/applications/it.velmar.Assistenza.desktop
                ./usr/share/doc/velmar-assistenza/copyright ./usr/share/doc/velmar-assistenza/changelog.Debian.gz)
        ! grep -q 'velmar-publish' <<<"$contents" || fail "the customers' package holds velmar-publish"
        ;;
    velmar-publish)
        wanted=(./usr/bin/velmar-publish ./usr/share/man/man1/velmar-publish.1.gz
                ./usr/share/doc/velmar-publish/copyright ./usr/share/doc/velmar-publish/changelog.Debian.gz)
        ! grep -q 'VelmarAssistenza4' <<<"$contents" || fail "velmar-publish holds the launcher"
        ;;
    esac
    for path in "${wanted[@]}"; do
        grep -q " $path\$" <<<"$contents" || fail "$package lacks $path"
    done
    if command -v lintian >/dev/null; then
        # Errors fail the check; warnings and notes are shown.
        report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges')
        [ -z "$report" ] || echo "$report"
        ! grep -q '^E: ' <<<"$report" || fail "lintian reports errors for $package"
    else
        echo "SKIPPED: lintian is not installed (Debian package lintian)"
    fi
done

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "packages ${packages[*]} $version are as expected"
