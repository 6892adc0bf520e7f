#!/bin/sh
# Runs a command inside a private D-Bus session with an unlocked GNOME Keyring
# in a scratch home, so tests meet a real Secret Service and never the
# keyring of whoever runs them. Exits 77 (skipped) when the tools are missing.
set -eu
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (./setup installs it)"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bolthaven-keyring.XXXXXX")
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
status=0
dbus-run-session -- sh -c '
  printf "bolthaven-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  BH_TEST_KEYRING=1 exec "$@"' sh "$@" || status=$?
rm -rf "$scratch"
exit "$status"
