#!/usr/bin/env bash
# Installs the Windows installer silently into a fresh Wine prefix, starts the installed
# launcher against the sample site served on the loopback port the build was configured with,
# waits until it has fetched the configuration into the user's data folder, uninstalls
# silently, and checks that nothing of the installation is left but that data folder.
#   check_installer.sh INSTALLER PRIMARY_BASE_URL SITE_FOLDER WORK_FOLDER
set -euo pipefail
installer=$1 base_url=$2 site=$3 work=$4

fail() { echo "check_installer: $*" >&2; exit 1; }
port=$(python3 -c 'import sys, urllib.parse as u; print(u.urlsplit(sys.argv[1]).port or 80)' "$base_url")
path=$(python3 -c 'import sys, urllib.parse as u; print(u.urlsplit(sys.argv[1]).path.strip("/"))' "$base_url")
case "$base_url" in
    http://127.0.0.1:*) ;;
    *) echo "check_installer: the build's primary site $base_url is not on the loopback; skipped"; exit 77 ;;
esac

rm -rf "$work"
mkdir -p "$work/site-root"
cp -r "$site" "$work/site-root/$path"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH   # the installed program must find everything it needs by itself
server_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
}
trap cleanup EXIT
python3 -m http.server --bind 127.0.0.1 --directory "$work/site-root" "$port" >"$work/site.log" 2>&1 &
server_pid=$!

wineboot -i >/dev/null 2>&1
wineserver -w
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
local_dir="$user_dir/AppData/Local"
program_dir="$local_dir/Programs/Velmar Assistenza"
start_menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmarAssistenza'

# ---- install -------------------------------------------------------------------------------
wine "$installer" /S
wineserver -w
for f in VelmarAssistenza4.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll; do
    [ -f "$program_dir/$f" ] || fail "not installed: $f"
done
[ -f "$start_menu/Velmar Assistenza.lnk" ] || fail "no Start-menu shortcut"
wine reg query "$key" /v DisplayVersion 2>/dev/null | grep -q '4\.0\.0' || fail "no uninstaller under HKCU"

# ---- start the installed launcher against the loopback site --------------------------------
# The offscreen platform shows nothing; the launcher's start-up fetches the configuration.
QT_QPA_PLATFORM=offscreen wine "C:\\users\\$(basename "$user_dir")\\AppData\\Local\\Programs\\Velmar Assistenza\\VelmarAssistenza4.exe" &
launcher_pid=$!
fetched="$local_dir/Velmarassist/velmarassist.ini"
for _ in $(seq 1 120); do
    [ -f "$fetched" ] && break
    kill -0 "$launcher_pid" 2>/dev/null || fail "the installed launcher ended at once (a DLL or plugin missing?)"
    sleep 0.5
done
[ -f "$fetched" ] || fail "the installed launcher did not fetch the configuration"
cmp -s "$fetched" "$site/velmarassist.ini" || fail "the fetched configuration differs from the site's"
wineserver -k
wait "$launcher_pid" 2>/dev/null || true

# ---- uninstall -----------------------------------------------------------------------------
wine "$program_dir/Uninstall.exe" /S
wineserver -w
sleep 2   # the uninstaller finishes from a copy of itself in the temporary folder
wineserver -w
[ ! -e "$program_dir" ] || fail "left after uninstalling: $(find "$program_dir" | head -n5)"
[ ! -e "$start_menu/Velmar Assistenza.lnk" ] || fail "the Start-menu shortcut is left"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller's registry key is left"; fi
[ -f "$fetched" ] || fail "the user's data folder was removed"
echo "check_installer: installed, started, fetched the configuration, uninstalled; the data folder stays"
