#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the result is a working program:
# the links in bin/, the files beside the program (the sound module and the strategy tool among
# them), a valid desktop entry, the icons, the metainfo and the manual page, and a program that
# does not link Qt Multimedia, starts and keeps running.
set -euo pipefail
build_dir=$1 app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

program=$(readlink -f "$prefix/bin/velkaro")
dir=$(dirname "$program")
for file in velkaro velkaro-strategy velkaro-online libvelkaro_sound.so Velkaro.hlp Velkaro_sv.hlp Velkaro_de.hlp rolldice.wav select.wav unselect.wav highscore.wav yahtzee.wav turn.wav; do
  [ -s "$dir/$file" ] || { echo "missing beside the program: $file"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/velkaro.png" ] || { echo "missing icon ${size}"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
for file in "share/metainfo/$app_id.metainfo.xml" share/man/man6/velkaro.6.gz share/man/man6/velkaro-strategy.6.gz share/man/man6/velkaro-online.6.gz; do
  [ -s "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
# The metainfo with the desktop entry it names.
appstreamcli validate-tree --no-net "$prefix"

# The strategy tool answers through its own link (a bad rule set: a message and status 2, no table).
set +e
"$prefix/bin/velkaro-strategy" start nosuchrules 2>/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || { echo "velkaro-strategy through bin/ gave status $status"; exit 1; }
# So does the online client (no command: status 2, before any connection).
set +e
"$prefix/bin/velkaro-online" --jid a@b.example --password-file /nonexistent 2>/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || { echo "velkaro-online through bin/ gave status $status"; exit 1; }

# Qt Multimedia comes with the sound module, on the first sound; linked into the program, its libraries
# would all be loaded before the first frame.
if ldd "$program" | grep -q Multimedia; then echo "the program links Qt Multimedia"; exit 1; fi

# The installed program starts through its link and is still running two seconds later.
config=$(mktemp -d)
set +e
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen timeout 2 "$prefix/bin/velkaro" >/dev/null 2>&1
status=$?
set -e
rm -rf "$config"
[ "$status" -eq 124 ] || { echo "the installed program exited with status $status"; exit 1; }
echo "install into $prefix: ok"
