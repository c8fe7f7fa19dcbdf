#!/usr/bin/env bash
# A data folder on a read-only file system is named as such at start (exit 3), not as a
# "disk I/O error", and its save is left as it was. Permission bits do not stop root, so the
# folder sits on a small file system mounted read-only; without the right to mount, skip.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
mnt="$work/mnt"
mkdir -p "$mnt"
cleanup() { mountpoint -q "$mnt" && umount "$mnt"; rm -rf "$work"; }
trap cleanup EXIT

mount -t tmpfs -o size=8m tmpfs "$mnt" 2>/dev/null || { echo "cannot mount a file system here: skipped"; exit 77; }
first_launch "$mnt/d"
sum_before="$(sha256sum "$mnt/d/settings.db" | cut -d' ' -f1)"
mount -o remount,ro "$mnt" || fail "cannot remount read-only"
"$bin" --headless --frames 5 --data-dir "$mnt/d" 2>"$work/log"
rc=$?
[ $rc -eq 3 ] || fail "a read-only data folder must end the start with code 3, got $rc: $(tail -3 "$work/log")"
grep -q "the data folder $mnt/d is read-only" "$work/log" || fail "no read-only message: $(tail -3 "$work/log")"
grep -qi "disk I/O error" "$work/log" && fail "the message still says disk I/O error"
[ "$(sha256sum "$mnt/d/settings.db" | cut -d' ' -f1)" = "$sum_before" ] || fail "the save changed"
echo "read-only data folder checks passed"
