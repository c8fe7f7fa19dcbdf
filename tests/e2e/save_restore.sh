#!/usr/bin/env bash
# Each start that opens the save keeps a backup through SQLite's backup API (three at most);
# --restore-save puts one back correctly even with a write-ahead log of a later session
# beside the save, and keeps the replaced save aside.
set -u
bin="$1"
source "$(dirname "$0")/lib/scratch.sh"
d="$work/d"
gold() { python3 -c 'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("SELECT value FROM settings WHERE key=\"ballGold\"").fetchone(); print(r[0] if r else "none")' "$1"; }

first_launch "$d"
python3 - "$d/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1]); db.execute("INSERT OR REPLACE INTO settings VALUES('ballGold', 'int', 270150)"); db.commit()
PY
for i in 1 2 3 4; do
  "$bin" --headless --frames 5 --data-dir "$d" 2>/dev/null || fail "start $i exited $?"
done
[ "$(ls "$d/backups")" = "$(printf 'settings-1.db\nsettings-2.db\nsettings-3.db')" ] || fail "backups: $(ls "$d/backups")"
[ "$(gold "$d/backups/settings-1.db")" = 270150 ] || fail "backup 1 holds $(gold "$d/backups/settings-1.db")"

# A later session that died with its write-ahead log beside the save (gold 6320 in it).
python3 - "$d/settings.db" <<'PY'
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1]); db.execute("PRAGMA journal_mode=WAL")
db.execute("UPDATE settings SET value=6320 WHERE key='ballGold'"); db.commit()
os._exit(0)  # no checkpoint: the log stays
PY
[ -s "$d/settings.db-wal" ] || fail "no write-ahead log was left"
"$bin" --headless --data-dir "$d" --restore-save 2>"$work/restore.log" || fail "restore exited $?: $(cat "$work/restore.log")"
grep -q "backup 1 restored into $d/settings.db; the save it replaced is kept as $d/settings.db.replaced-" "$work/restore.log" \
  || fail "restore message: $(cat "$work/restore.log")"
[ -e "$d/settings.db-wal" ] && fail "the old write-ahead log is still beside the restored save"
[ "$(gold "$d/settings.db")" = 270150 ] || fail "restored gold $(gold "$d/settings.db")"
"$bin" --headless --frames 5 --data-dir "$d" 2>/dev/null || fail "start after the restore exited $?"
[ "$(gold "$d/settings.db")" = 270150 ] || fail "gold after the next start $(gold "$d/settings.db")"

# By hand: the backup copied over the save while a later session's log (gold 6320, an hour
# old) is still beside it. The start sets the log aside, says so, and keeps the copy's gold.
python3 - "$d/settings.db" <<'PY'
import os, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1]); db.execute("PRAGMA journal_mode=WAL")
db.execute("UPDATE settings SET value=6320 WHERE key='ballGold'"); db.commit()
os.utime(sys.argv[1] + "-wal", (time.time() - 3600, time.time() - 3600))
os._exit(0)
PY
cp "$d/backups/settings-1.db" "$d/settings.db"
"$bin" --headless --frames 5 --data-dir "$d" >"$work/byhand.log" 2>&1 || fail "start after the copy exited $?"
grep -q "it was set aside as $d/settings.db-wal.stale-" "$work/byhand.log" ||
  fail "the start did not say the log was set aside: $(cat "$work/byhand.log")"
[ "$(gold "$d/settings.db")" = 270150 ] || fail "gold after the copy by hand $(gold "$d/settings.db")"
[ "$(gold "$d/backups/settings-1.db")" = 270150 ] || fail "the next backup holds $(gold "$d/backups/settings-1.db")"
ls "$d"/settings.db-wal.stale-* >/dev/null || fail "the stale log is gone"

"$bin" --headless --data-dir "$work/none" --restore-save 2 2>/dev/null
[ $? -eq 3 ] || fail "a backup that does not exist must exit 3"
"$bin" --headless --data-dir "$d" --restore-save 9 2>/dev/null
[ $? -eq 2 ] || fail "--restore-save 9 must be refused with 2"
echo "save restore checks passed"
