#!/usr/bin/env bash
# check_install.sh <build folder> <project version> <1 when velmar-publish is built, else 0>
#                  <package version, project version and Debian revision>
# Installs into a temporary DESTDIR with prefix /usr and checks what arrived there.
set -uo pipefail
build=$1 version=$2 with_publish=$3 package_version=$4

root=$(mktemp -d "${TMPDIR:-/tmp}/velmar-install.XXXXXX") || exit 1
trap 'rm -rf "$root" "$root.log"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1; then
    cat "$root.log"
    echo "FAIL: cmake --install failed (is everything built?)"
    exit 1
fi
usr=$root/usr
app=it.velmar.Assistenza

# ---- exactly these files, nothing of the tests, benchmarks or other tools -------------------
expected=(
    /usr/bin/VelmarAssistenza4
    /usr/share/applications/$app.desktop
    /usr/share/doc/velmar-assistenza/changelog.Debian.gz
    /usr/share/doc/velmar-assistenza/copyright
    /usr/share/man/man1/VelmarAssistenza4.1.gz
    /usr/share/metainfo/$app.metainfo.xml
)
icon_sizes=(16 24 32 48 64 256)
for size in "${icon_sizes[@]}"; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
[ "$with_publish" = 1 ] && expected+=(/usr/bin/velmar-publish /usr/share/man/man1/velmar-publish.1.gz
                                      /usr/share/doc/velmar-publish/changelog.Debian.gz
                                      /usr/share/doc/velmar-publish/copyright)

actual=$(cd "$root" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
    fail "installed files differ from the expected ones (< expected, > installed):"
    diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]'
fi

# ---- binaries: ELF executables (the launcher has no command line, so nothing is run) ---------
elf_executable() {
    local file=$1
    [ -f "$file" ] && [ -x "$file" ] || { fail "$file is missing or not executable"; return; }
    local magic type
    magic=$(od -An -tx1 -N4 "$file" | tr -d ' \n')
    type=$(od -An -tu1 -j16 -N1 "$file" | tr -d ' \n')
    [ "$magic" = 7f454c46 ] || { fail "$file is not an ELF file"; return; }
    # 2 = executable, 3 = position-independent executable (or shared object).
    [ "$type" = 2 ] || [ "$type" = 3 ] || fail "$file is an ELF file of type $type, not an executable"
}
elf_executable "$usr/bin/VelmarAssistenza4"
[ "$with_publish" = 1 ] && elf_executable "$usr/bin/velmar-publish"

# ---- icons: real PNG files of the size their folder names ---------------------------------
for size in "${icon_sizes[@]}"; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$app.png
    [ -f "$png" ] || continue
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    [ "$signature" = 89504e470d0a1a0a ] || fail "$png is not a PNG file"
    [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height, expected $size x $size"
done

# ---- the entry, the metadata and the changelog name what is installed ---------------------
desktop=$usr/share/applications/$app.desktop
metainfo=$usr/share/metainfo/$app.metainfo.xml
grep -qx "Exec=VelmarAssistenza4" "$desktop" || fail "the desktop entry does not start VelmarAssistenza4"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry does not name the icon $app"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
first=$(gzip -dc "$usr/share/doc/velmar-assistenza/changelog.Debian.gz" | head -n1)
[[ $first == "velmar-assistenza ($package_version) "* ]] ||
    fail "the changelog starts with '$first', not with version $package_version"
if [ "$with_publish" = 1 ]; then
    first=$(gzip -dc "$usr/share/doc/velmar-publish/changelog.Debian.gz" | head -n1)
    [[ $first == "velmar-publish ($package_version) "* ]] ||
        fail "velmar-publish's changelog starts with '$first', not with version $package_version"
fi

# ---- validators, when installed ----------------------------------------------------------
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || echo "desktop-file-validate: $out"
else
    echo "SKIPPED: desktop-file-validate is not installed (Debian package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    # The tree check also looks for the desktop entry that the metadata launches.
    out=$(appstreamcli validate-tree --no-net "$usr" 2>&1) || fail "appstreamcli validate-tree: $out"
else
    echo "SKIPPED: appstreamcli is not installed (Debian package appstream)"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed tree is as expected (${#expected[@]} files)"
