#!/usr/bin/env bash
# Builds the Debian packages from a build tree, unpacks them into a scratch
# root (dpkg-deb -x, as dpkg would lay them out) and runs the programs from
# there: the game must find its content next to itself, not in the sources.
# Usage: installed_packages_test.sh BUILD_DIR VERSION. Exits 77 (skipped)
# without the Debian packaging tools.
set -euo pipefail
build=$1
version=$2

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (./setup installs the packaging tools)"
    exit 77
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bolthaven-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack did not build the packages"; }

root=$scratch/root
for package in bolthaven bolthaven-server; do
  deb=$(ls "$scratch"/out/${package}_"$version"_*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || { ls "$scratch/out"; fail "no $package package"; }
  [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb is not named $package"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb does not have version $version"
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ $depends == *libc6* ]] || fail "$deb declares no library dependencies"
  dpkg-deb -x "$deb" "$root"
done
# The server package carries only the service.
server_files=$(dpkg-deb -c "$scratch"/out/bolthaven-server_*.deb)
[[ $server_files != *usr/share/bolthaven* ]] || fail "the server package carries the game's content"
# dpkg keeps an operator's edits of the configuration.
dpkg-deb --ctrl-tarfile "$scratch"/out/bolthaven-server_*.deb | tar -xO ./conffiles 2>/dev/null |
  grep -qx /etc/bolthaven/server.conf || fail "the server package does not mark its configuration as a conffile"

game=$root/usr/bin/bolthaven
server=$root/usr/bin/bolthaven-server
content=$root/usr/share/bolthaven/content
for file in "$game" "$server" "$content/maps/TestLab.json" \
  "$root/usr/share/applications/bolthaven.desktop" \
  "$root/usr/share/metainfo/io.github.bolthaven.Bolthaven.metainfo.xml" \
  "$root/usr/share/man/man6/bolthaven.6.gz" "$root/usr/share/man/man8/bolthaven-server.8.gz" \
  "$root/usr/lib/systemd/system/bolthaven-server.service" "$root/usr/lib/systemd/system/bolthaven-server@.service" \
  "$root/etc/bolthaven/server.conf"; do
  [ -e "$file" ] || fail "$file is not installed"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/bolthaven.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  if command -v identify >/dev/null; then
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
  fi
done

# A clean player: own home and XDG folders, no content override.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_STATE_HOME=$scratch/home/state
unset BOLTHAVEN_CONTENT XDG_CONFIG_HOME
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
mkdir -p "$HOME"

[ "$("$game" --version)" = "$version" ] || fail "the installed game's --version is not $version"
"$game" --headless --map TestLab --bots 1 --max-seconds 5 >"$scratch/match.out" 2>"$scratch/match.err" ||
  { cat "$scratch/match.err"; fail "the installed game did not play a headless match"; }
grep -q '"map":"TestLab"' "$scratch/match.out" || { cat "$scratch/match.out"; fail "no match summary"; }

# Proof that the content came from the install: without its TestLab there is none.
mv "$content/maps/TestLab.json" "$scratch/TestLab.json"
if "$game" --headless --map TestLab --bots 1 --max-seconds 5 >/dev/null 2>"$scratch/missing.err"; then
  fail "the installed game played TestLab without its installed map"
fi
grep -qF "content in $content " "$scratch/missing.err" ||
  { cat "$scratch/missing.err"; fail "the installed game did not read $content"; }
mv "$scratch/TestLab.json" "$content/maps/TestLab.json"

"$server" --help >"$scratch/server-help.txt" || fail "the installed server's --help failed"

# The installed server runs from the installed configuration (on a free
# port and loopback here), logs JSON lines, and a SIGTERM ends it cleanly.
mkdir -p "$scratch/server-data"
"$server" --config "$root/etc/bolthaven/server.conf" --bind 127.0.0.1 --port 0 --metrics 127.0.0.1:0 \
  --data-dir "$scratch/server-data" >"$scratch/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q '"msg":"metrics on' "$scratch/server.log" && break
  sleep 0.05
done
grep -q '"msg":"listening on 127.0.0.1:' "$scratch/server.log" ||
  { kill "$server_pid"; cat "$scratch/server.log"; fail "the installed server did not start from its configuration"; }
kill -TERM "$server_pid"
wait "$server_pid" || { cat "$scratch/server.log"; fail "the installed server did not end cleanly on SIGTERM"; }
grep -q '"msg":"stopping' "$scratch/server.log" || { cat "$scratch/server.log"; fail "the server did not log its stop"; }
for unit in bolthaven-server.service bolthaven-server@.service; do
  grep -q '^ExecStart=/usr/bin/bolthaven-server --config /etc/bolthaven/' "$root/usr/lib/systemd/system/$unit" ||
    fail "$unit does not start the installed server with its configuration"
done

# Every option of each --help is on its man page.
check_man_page() {
  local program=$1 page=$2 option text options
  text=$(zcat "$page" | sed 's/\\-/-/g')
  options=$("$program" --help | grep -oE '^  (-[a-z],)?--[a-z-]+' | sed 's/^ *//; s/^-[a-z],//')
  [ -n "$options" ] || fail "$program --help lists no options"
  for option in $options; do
    [[ $text == *"$option"* ]] || fail "$(basename "$page") lacks $option"
  done
}
check_man_page "$game" "$root/usr/share/man/man6/bolthaven.6.gz"
check_man_page "$server" "$root/usr/share/man/man8/bolthaven-server.8.gz"

metainfo=$root/usr/share/metainfo/io.github.bolthaven.Bolthaven.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not list release $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
else
  echo "note: appstreamcli is missing, the metainfo is not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/bolthaven.desktop" || fail "the desktop entry is invalid"
else
  echo "note: desktop-file-validate is missing, the desktop entry is not validated"
fi
echo "packages install and run from $root"
