#!/usr/bin/env bash
# The package of this build installed for real with apt-get, as a player would: the menu entry's
# Exec line starts the installed game from a user's PATH on a private Xvfb display and its window
# shows its title; the installed aligno-solveur answers as the built one; the manual pages are
# found; the desktop entry and the metainfo validate where they are installed. Then apt-get purge
# must leave none of the package's files behind. Skipped (77) when not root, when Xvfb or xdotool
# is missing, or when aligno is already installed (a test never replaces nor removes the
# machine's own copy). The installed program copied into a shared folder beside plugins of the
# test's own and a qt.conf loads none of them (planted_plugins_test.sh).
#   install_test.sh <folder of the package> <the built aligno-solveur> <folder of the planted plugins>
set -u
dir=$1 built_solveur=$2 planted=$3
id=io.github.aligno.Aligno
[ "$(id -u)" -eq 0 ] || { echo "not root: the package cannot be installed, skipped"; exit 77; }
for tool in flock apt-get dpkg-query Xvfb xdotool desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
# One install at a time on this machine, whichever checkout runs it; the programs started below
# do not inherit the lock.
exec 9>/run/lock/aligno-package-install-test
flock -w 600 9 || { echo "FAIL: another install test held the lock for 10 minutes" >&2; exit 1; }
# Whether dpkg knows aligno in any state but not installed (config-files, half-installed...).
known() {
    local status
    status=$(dpkg-query -W -f='${db:Status-Status}' aligno 2>/dev/null)
    [ -n "$status" ] && [ "$status" != not-installed ]
}
if known; then
    echo "aligno is already installed on this machine: skipped, so as to leave it as it is"
    exit 77
fi
deb=$(ls "$dir"/aligno_*.deb) || exit 1
deb=$(realpath "$deb")

tmp=$(mktemp -d)
xvfb= program=
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" </dev/null
}
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    # Never left installed, whatever failed.
    if known; then
        apt purge aligno >/dev/null 2>&1
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

apt install --no-install-recommends "$deb" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; echo "FAIL: apt-get install $deb" >&2; exit 1; }
dpkg-query -L aligno >"$tmp/files"
version=$(dpkg-query -W -f='${Version}' aligno)

# A user's PATH on Debian (/etc/profile): the games are found in /usr/games.
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
desktop=/usr/share/applications/$id.desktop
metainfo=/usr/share/metainfo/$id.metainfo.xml
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
command=${exec_line%% *}
[ "$(command -v "$command")" = /usr/games/aligno ] ||
    fail "the entry's Exec=$exec_line finds $(command -v "$command") on PATH, not /usr/games/aligno"

Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 9>&- &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
mkdir "$tmp/home"
# A fresh home: the settings the game saves go there, not into root's.
(cd "$tmp/home" && exec env -i PATH="$PATH" HOME="$tmp/home" DISPLAY=":$(head -n1 "$tmp/display")" \
    QT_QPA_PLATFORM=xcb $exec_line >"$tmp/aligno.log" 2>&1 9>&-) &
program=$!
window=
for _ in $(seq 300); do
    window=$(DISPLAY=":$(head -n1 "$tmp/display")" xdotool search --onlyvisible --name '^ALIGNO' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "the installed game showed no window; it wrote:"
    cat "$tmp/aligno.log" >&2
else
    title=$(DISPLAY=":$(head -n1 "$tmp/display")" xdotool getwindowname "$window")
    [ "$title" = "ALIGNO Monoposte/Réseau par Quennvar" ] || fail "the window's title is \"$title\""
fi
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
program=

# The installed program, copied into a folder that a partner can write, as network play had it.
out=$(bash "$(dirname "$0")/../window/planted_plugins_test.sh" /usr/games/aligno "$planted" 9>&- 2>&1)
case $? in
0) echo "the installed program copied into a shared folder loaded no plugin from beside it" ;;
77) echo "the installed program in a shared folder: $out" ;;
*) fail "the installed program in a shared folder:"; echo "$out" >&2 ;;
esac

# The score and the version of the installed tool are those of the built one.
answer=$(aligno-solveur 4453) || fail "aligno-solveur 4453 ended with status $?"
expected=$("$built_solveur" 4453)
[ "${answer% * *}" = "${expected% * *}" ] || fail "installed aligno-solveur 4453 says \"$answer\", the built one \"$expected\""
[ "$(aligno-solveur --version)" = "aligno-solveur $version" ] ||
    fail "aligno-solveur --version says \"$(aligno-solveur --version)\", the package is version $version"

for page in aligno aligno-solveur; do
    [ "$(man -w "$page" 2>/dev/null)" = "/usr/share/man/man6/$page.6.gz" ] ||
        fail "man finds \"$(man -w "$page" 2>&1)\" for $page, not the installed page"
done

if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate $desktop:"; echo "$out" >&2
fi
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    fail "appstreamcli validate $metainfo:"; echo "$out" >&2
fi

apt purge aligno >"$tmp/purge.log" 2>&1 || { cat "$tmp/purge.log"; fail "apt-get purge aligno"; }
! known || fail "aligno is still known to dpkg after the purge"
# Every file of the package is gone; a folder may stay only if another package owns it or it holds
# what is not ours.
while IFS= read -r path; do
    [ "$path" = /. ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        dpkg-query -S "$path" >/dev/null 2>&1 && continue
        [ -n "$(ls -A "$path")" ] && continue
        fail "an empty folder of the package is left: $path"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "left behind: $path"
    fi
done <"$tmp/files"

[ "$failures" -eq 0 ] || exit 1
echo "installed, started, validated and purged without a trace: aligno $version"
