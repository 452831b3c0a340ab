#!/usr/bin/env bash
# Makes the Debian package of the build with CPack, unpacks it and checks it: the control fields
# (games section, dependencies that dpkg-shlibdeps found), the program in /usr/games linked to its
# own directory, every file of the default install at its place in the games layout, the
# documents Debian asks for, lintian without errors, and a packaged program that starts and keeps
# running.
set -euo pipefail
build_dir=$1 app_id=$2 version=$3 program_dir=$4 link_dir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/out/velkaro_"$version"_*.deb)
[ -f "$deb" ] || fail "no package velkaro_${version}_*.deb: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velkaro ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
names=$(sed -e 's/([^)]*)//g' -e 's/ //g' <<<"$depends" | tr ',' '\n')
for lib in libc6 libstdc++6 libqt6widgets6 libqt6multimedia6; do
  grep -Fqx "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done

# Owned by root, with nothing outside /usr.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' || fail "files not owned by root"
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -Ev '^\./(usr/.*)?$' && fail "files outside /usr"

root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr

# The program: a relative link in /usr/games to the program in its own directory.
link=$usr/$link_dir/velkaro
[ -L "$link" ] || fail "$link_dir/velkaro is not a link"
case $(readlink "$link") in /*) fail "absolute link: $(readlink "$link")" ;; esac
[ "$(readlink -f "$link")" = "$usr/$program_dir/velkaro" ] || fail "$link_dir/velkaro leads to $(readlink -f "$link")"

# Every file of the default install has its counterpart: the program's directory and its link
# move, everything else stays where it is.
default=$work/default
cmake --install "$build_dir" --prefix "$default" >/dev/null
default_program_dir=$(dirname "$(readlink -f "$default/bin/velkaro")")
while IFS= read -r path; do
  case $path in
    "$default_program_dir"/*) packaged=$usr/$program_dir/${path#"$default_program_dir"/} ;;
    "$default"/bin/*) packaged=$usr/$link_dir/${path#"$default"/bin/} ;;
    *) packaged=$usr/${path#"$default"/} ;;
  esac
  [ -e "$packaged" ] || [ -L "$packaged" ] || fail "installed as ${path#"$default"/} but not in the package" \
    "(install it with velkaro_install_beside_program, or with COMPONENT common)"
done < <(find "$default" \( -type f -o -type l \))

for file in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
            share/man/man6/velkaro.6.gz share/man/man6/velkaro-strategy.6.gz share/man/man6/velkaro-online.6.gz share/doc/velkaro/copyright share/doc/velkaro/changelog.gz \
            share/icons/hicolor/48x48/apps/velkaro.png share/icons/hicolor/256x256/apps/velkaro.png; do
  [ -s "$usr/$file" ] || fail "missing in the package: /usr/$file"
done
desktop-file-validate "$usr/share/applications/$app_id.desktop"
# The metainfo with its desktop entry, as a software centre pairs them.
appstreamcli validate-tree --no-net "$usr" || fail "the metainfo and its desktop entry do not validate"
gzip -t "$usr/share/man/man6/velkaro.6.gz"
# The changelog's latest entry is this version.
head -n 1 <(gzip -dc "$usr/share/doc/velkaro/changelog.gz") | grep -q "^velkaro ($version) " ||
  fail "the changelog does not open with version $version"
# Stripped: a package carries no debugging information.
file -L "$usr/$program_dir/velkaro" "$usr/$program_dir/libvelkaro_sound.so" | grep -v ', stripped$' &&
  fail "not stripped"

# Debian's checks of a package: no error (the warnings and notes are shown).
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

# The packaged program, started through its link, is still running two seconds later.
config=$work/config
mkdir "$config"
set +e
XDG_CONFIG_HOME=$config XDG_CACHE_HOME=$config QT_QPA_PLATFORM=offscreen timeout 2 "$link" >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 124 ] || fail "the packaged program exited with status $status"
echo "package $(basename "$deb"), $(stat -c %s "$deb") bytes: ok"
