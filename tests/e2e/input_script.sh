#!/usr/bin/env bash
# Scripted input drives the real binary: a good script runs to its quit; an unknown
# command, a missing object and a failed expect each end the run with exit code 4 and
# a message naming the line. With real GL off screen, a screenshot shows the first screen.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
run() {  # run NAME SCRIPT-TEXT [extra args]: sets rc, output in $work/NAME.err
    local name="$1" text="$2"
    shift 2
    printf '%s\n' "$text" >"$work/$name.txt"
    "$bin" --headless --frames 2000 --data-dir "$work/d" --script "$work/$name.txt" "$@" \
        >/dev/null 2>"$work/$name.err"
    rc=$?
}

run good $'# the loading window shows, then the module\'s canvas\nwait 0.2\nexpect LoadWindow/img_load\nwait 1.5\nexpect Canvas/**/Main\nquit'
[ $rc -eq 0 ] || fail "good script exited $rc: $(tail -3 "$work/good.err")"

run unknown $'wait 0.1\nfly away'
[ $rc -eq 4 ] || fail "unknown command must exit 4, got $rc"
grep -q "unknown.txt:2: unknown command \"fly\"" "$work/unknown.err" || fail "unknown command line: $(cat "$work/unknown.err")"

run missing $'wait 0.2\n\nclick Canvas/**/nothingHere'
[ $rc -eq 4 ] || fail "missing object must exit 4, got $rc"
grep -q "missing.txt:3: no object at \"Canvas/\*\*/nothingHere\"" "$work/missing.err" || fail "missing object line: $(cat "$work/missing.err")"

run hidden $'wait 2\nexpect LoadWindow'
[ $rc -eq 4 ] || fail "a failed expect must exit 4, got $rc"
grep -q "hidden.txt:2: expected \"LoadWindow\" to be active" "$work/hidden.err" || fail "expect line: $(cat "$work/hidden.err")"

"$bin" --headless --frames 5 --data-dir "$work/d" --script "$work/none.txt" >/dev/null 2>&1
[ $? -eq 4 ] || fail "an unreadable script must exit 4"

# A number out of the range of what it is used as is a bad line, not an abort.
run huge $'wait 0.1\ndrag Canvas 1e39 0 0'
[ $rc -eq 4 ] || fail "a pointer offset past a float must exit 4, got $rc"
grep -q "huge.txt:2: \"1e39\" is not a valid number" "$work/huge.err" || fail "huge number line: $(cat "$work/huge.err")"

# A folder is no script.
mkdir -p "$work/folder"
"$bin" --headless --frames 5 --data-dir "$work/d" --script "$work/folder" >/dev/null 2>"$work/folder.err"
rc=$?
[ $rc -eq 4 ] || fail "a folder given as the script must exit 4, got $rc"
grep -q "is a folder" "$work/folder.err" || fail "folder message: $(cat "$work/folder.err")"

# The first screen off screen, when this machine can make a GL context.
printf 'wait 0.4\nscreenshot %s\nwait 0.1\nquit\n' "$work/first.png" >"$work/shot.txt"
if SDL_VIDEODRIVER=offscreen "$bin" --data-dir "$work/d" --script "$work/shot.txt" >/dev/null 2>"$work/shot.err"; then
    python3 - "$work/first.png" <<'PY' || fail "screenshot"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (540, 960), (w, h)
# A blank frame compresses to a few kilobytes; the loading picture does not.
assert len(data) > 20000, len(data)
PY
elif grep -q "OpenGL\|no video\|cannot open a window" "$work/shot.err"; then
    echo "no GL here: screenshot check skipped"
else
    fail "off-screen run: $(tail -3 "$work/shot.err")"
fi
echo "input script checks passed"
