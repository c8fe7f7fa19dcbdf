#!/usr/bin/env bash
# cmake --install into a scratch prefix (DESTDIR), the build folder moved aside, and the
# installed game plays a headless bot match on its own: nothing of the build tree or the
# checkout is needed. The desktop entry, its icon and the AppStream metadata are installed
# and valid. Runs alone: the build folder is away while it plays.
set -u
bin="$1"
src="$2"
build="$(cd "$(dirname "$bin")" && pwd)"
source "$(dirname "$0")/lib/scratch.sh"
aside="$build.aside-$$"
restore() { [ -d "$aside" ] && mv "$aside" "$build"; rm -rf "$work"; }
trap restore EXIT

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(tail -5 "$work/install.log")"
prefix="$work/root/usr"
for f in bin/rondafel bin/rondafel-gateway bin/rondafel-devserver \
  share/rondafel/content/Games/Rondafel/GameSetting.json \
  share/rondafel/content/Games/Rondafel/Sprites/loading.png \
  share/applications/com.korvo.Rondafel.desktop share/metainfo/com.korvo.Rondafel.metainfo.xml \
  share/icons/hicolor/256x256/apps/com.korvo.Rondafel.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -n "$(find "$prefix/lib" -path '*/rondafel/librondafel.so*')" ] ||
  fail "the library is not installed: $(find "$prefix/lib" | head)"
[ -n "$(find "$prefix/lib" -path '*/rondafel/librondafel-window.so')" ] ||
  fail "the window module is not installed beside the library: $(find "$prefix/lib" | head)"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/com.korvo.Rondafel.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "AppStream metadata: $(cat "$work/appstream.log")"
fi
grep -q "^Exec=rondafel$" "$prefix/share/applications/com.korvo.Rondafel.desktop" || fail "desktop Exec"
strings "$prefix/bin/rondafel" $(find "$prefix/lib" -name 'librondafel.so*') |
  grep -q -e "$src/content" -e "$build/generated-content" && fail "a content path is compiled in"

mv "$build" "$aside" || fail "cannot move the build folder aside"
cd "$work"
env -u RONDAFEL_CONTENT -u RONDAFEL_FONT timeout 240 "$prefix/bin/rondafel" --headless --autoplay \
  --matches 1 --seed 7 --report "$work/report.json" >"$work/run.log" 2>&1 ||
  fail "the installed game exited $? ($(tail -5 "$work/run.log"))"
"$prefix/bin/rondafel" --version | grep -q "^rondafel " || fail "--version of the installed game"
# A windowed start finds the installed window module.
SDL_VIDEODRIVER=offscreen timeout 120 "$prefix/bin/rondafel" --frames 10 --data-dir "$work/win" \
  >"$work/win.log" 2>&1
rc=$?
if [ $rc -ne 0 ] && grep -q "no video:\|cannot open a window\|no OpenGL" "$work/win.log"; then
  echo "note: no off-screen GL here; the windowed start of the installed game is not checked"
else
  grep -q "data folder .*, windowed" "$work/win.log" ||
    fail "the installed game did not start windowed ($rc): $(tail -3 "$work/win.log")"
fi
mv "$aside" "$build"
python3 - "$work/report.json" <<'PY' || fail "report"
import json, sys
r = json.load(open(sys.argv[1]))
assert len(r["matches"]) == 1, r
PY
! grep -q "error" "$work/run.log" || fail "the installed game logged errors: $(grep error "$work/run.log")"
echo "1 passed, 0 failed"
