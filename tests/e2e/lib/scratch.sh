# Sourced by the end-to-end scripts: the scratch folder $work, removed when the script exits
# (a script with more to undo traps a cleanup of its own that removes $work too), fail(),
# and the steps many scripts share. Needs $bin (the game) for the steps.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# first_launch DIR [FRAMES]: a first headless start, 5 frames unless told, that makes the
# save in DIR (edited next with set_setting).
first_launch() {
    "$bin" --headless --frames "${2:-5}" --data-dir "$1" >/dev/null 2>&1 || fail "first start in $1 exited $?"
}

# setting DIR KEY: the saved value of KEY in the save in DIR.
setting() { sqlite3 "$1/settings.db" "SELECT value FROM settings WHERE key = '$2'"; }

# set_setting DIR KEY VALUE: changes a saved value (VALUE is an SQL literal: 0.5, 'text').
set_setting() { sqlite3 "$1/settings.db" "UPDATE settings SET value = $3 WHERE key = '$2'"; }

# skip_without_gl RC LOG: a windowed run that ended RC for want of off-screen GL (its output
# in LOG) skips the script, exit 77.
skip_without_gl() {
    if [ "$1" -ne 0 ] && grep -q "no video:\|cannot open a window\|no OpenGL" "$2"; then
        echo "SKIP: no off-screen GL on this machine"
        exit 77
    fi
}

# whole_save DIR: every saved key with its kind and value, in key order, to compare saves.
whole_save() { sqlite3 "$1/settings.db" 'SELECT * FROM settings ORDER BY key'; }
