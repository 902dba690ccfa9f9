#!/bin/sh
# Starts the installed program as the desktop starts it: in the home folder, with the desktop
# entry's Exec line, XDG_DATA_HOME unset. It must start up and wait for the user (then it is
# stopped), leaving the user's library folder holding copies of every installed demo file; a
# second start keeps what the user did to the folder.
#   desktop-start.sh PREFIX WORK_DIR
set -eu
prefix=$1 work=$2
run_until_ready=$(dirname "$0")/../support/run-until-ready.sh
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
home=$work/home
mkdir -p "$home"
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/brindlemar.desktop")
program=${exec_line%% *}
args=${exec_line#"$program"}
[ "$program" = brindlemar ] || fail "Exec starts '$program'"

start() {
    (cd "$home" && env -u XDG_DATA_HOME HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        QT_QPA_PLATFORM=offscreen sh "$run_until_ready" "$prefix/bin/$program" $args) ||
        fail "the program did not start up and wait for the user"
}

start
library=$home/.local/share/brindlemar
for f in "$prefix"/share/brindlemar/*; do
    cmp -s "$f" "$library/$(basename "$f")" || fail "$(basename "$f") was not copied"
done
[ -z "$(ls "$home")" ] || fail "files landed in the home folder itself: $(ls "$home")"

# The user deletes one demo library and changes another: both stay as the user left them.
rm "$library/vtipy.vex"
printf 'mine' > "$library/eggy.vex"
start
[ ! -e "$library/vtipy.vex" ] || fail "a deleted demo library came back"
[ "$(cat "$library/eggy.vex")" = mine ] || fail "the user's eggy.vex was overwritten"
echo "user library folder: $(ls "$library" | wc -l) files"
