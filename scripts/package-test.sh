#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it on this machine and uses it
# as a designer would: a normal user starts juv-design under Xvfb, switches the language
# (the restarted program must come up in the new language), opens a design and saves it;
# the installed replay tool prints a report. Then the package is purged and nothing of it
# may be left in /opt; a test that fails purges it too. Installing needs root (CI runs as
# root): run by another user it builds the package as that user and goes on through sudo,
# and without sudo it says so and skips. Needs a machine where the package may be
# installed and removed.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
TEST_USER="${JUV_TEST_USER:-juvdesigner}"
PROGRAM_DIR=/opt/juv-design

fail() {
  echo "package test: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "package test: skipped: installing the package needs root or sudo"
  exit 0
fi
# The package is built by whoever runs this, so that the build folder keeps its owner.
if [ -z "${JUV_PACKAGE:-}" ]; then
  BUILD_DIR="$BUILD_DIR" scripts/package.sh
  JUV_PACKAGE=$(realpath "$BUILD_DIR"/juv-design_*.deb)
fi
if [ "$(id -u)" -ne 0 ]; then
  exec sudo env JUV_PACKAGE="$JUV_PACKAGE" JUV_TEST_USER="$TEST_USER" SHOTS="${SHOTS:-}" \
    bash "$PWD/scripts/package-test.sh"
fi
deb=$JUV_PACKAGE

echo "--- lintian"
lintian --fail-on error --display-level '>=warning' "$deb" || fail "lintian reports errors"

echo "--- install"
work=
# A test that fails leaves no package behind.
cleanup() {
  local status=$?
  if [ -n "$work" ]; then rm -rf "$work"; fi
  if ((status != 0)) && dpkg-query -W juv-design >/dev/null 2>&1; then
    echo "package test: failed; purging the package" >&2
    dpkg -P juv-design >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
dpkg -P juv-design >/dev/null 2>&1 || true
if ! dpkg -i "$deb"; then
  DEBIAN_FRONTEND=noninteractive apt-get install -f -y -qq >/dev/null
fi
dpkg-query -W -f='${Status} ${Version}\n' juv-design | grep -q "install ok installed" ||
  fail "the package did not install"
dpkg-query -W -f='Depends: ${Depends}\n' juv-design
for f in /usr/bin/juv-design $PROGRAM_DIR/juv $PROGRAM_DIR/juv-replay $PROGRAM_DIR/juv-catalogue \
  $PROGRAM_DIR/catalogue.sqlite $PROGRAM_DIR/chinatoEN.lng $PROGRAM_DIR/en.pdf $PROGRAM_DIR/cn.pdf \
  /usr/share/applications/juv-design.desktop /usr/share/metainfo/juv-design.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/juv-design.svg \
  /usr/share/icons/hicolor/48x48/apps/juv-design.png; do
  [ -e "$f" ] || fail "$f is missing"
done
# The MIME database knows design files once the package's trigger has run.
grep -q 'application/x-juv-design:\*\.juvd' /usr/share/mime/globs2 ||
  fail "the MIME database does not know *.juvd"

echo "--- as the user $TEST_USER"
id -u "$TEST_USER" >/dev/null 2>&1 || useradd -m -s /bin/bash "$TEST_USER"
home=$(getent passwd "$TEST_USER" | cut -d: -f6)
rm -rf "$home/.config/juv-design"
work=$(runuser -u "$TEST_USER" -- mktemp -d)
as_user() { runuser -u "$TEST_USER" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

# A design and its report, through the installed replay tool. Every check of the design is
# free of danger: a danger would open its message box in front of the reopened window.
cat >"$work/berlin.json" <<JSON
{"steps": [
  {"choose": "ComboBox1", "text": "Germany"},
  {"choose": "ComboBox2", "text": "Berlin"},
  {"choose": "ComboBox17", "text": "JUV-R4KTL"},
  {"choose": "ComboBox3", "text": "Jinko Solar Co., Ltd"},
  {"choose": "ComboBox4", "text": "JKM290M-60"},
  {"type": "SpinEdit6", "text": "1"},
  {"type": "SpinEdit7", "text": "10"},
  {"page": "Page7"},
  {"save": "$work/berlin.juvd"},
  {"print": "$work/berlin.pdf"}
]}
JSON
chmod a+r "$work/berlin.json"
as_user env QT_QPA_PLATFORM=offscreen $PROGRAM_DIR/juv-replay "$work/berlin.json" >"$work/replay.out" ||
  fail "the replay tool failed"
pdftotext "$work/berlin.pdf" - | grep -q "Berlin;Germany" || fail "the report names no Berlin"
[ -s "$work/berlin.juvd" ] || fail "no design file"

# The catalogue tool copies the installed catalogue into one the user may write.
as_user $PROGRAM_DIR/juv-catalogue copy $PROGRAM_DIR/catalogue.sqlite "$work/own.sqlite" >"$work/copy.out" ||
  fail "the catalogue tool could not copy the installed catalogue"
grep -q "^inverter_info: 27 rows" "$work/copy.out" || fail "the copy has not every inverter"

# The window, driven from outside through the X server. The menu bar is reached by a click
# on its first menu ("File") and the keyboard from there, whatever the texts' widths.
cat >"$work/window.sh" <<'SH'
#!/bin/bash
set -u
work=$1
say() { echo "window: $*"; }
window_named() {  # waits up to 30 s for a visible window whose name matches $1
  local id
  for _ in $(seq 1 60); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
quit() { kill "$(xdotool getwindowpid "$1")" 2>/dev/null; sleep 1; }

cd "$work"
juv-design >"$work/juv1.log" 2>&1 &
w=$(window_named "^Inverter Selection Software of JUV") || { say "no English window"; exit 1; }
sleep 1
# No message box of the program stands in front ("Unable to write to ...").
if xdotool search --onlyvisible --name "^CJUVDesign$" >/dev/null 2>&1; then
  say "a message box at start-up"; exit 1
fi
grep -q "^Language=1252" "$HOME/.config/juv-design/Language.ini" || { say "no user Language.ini"; exit 1; }

# Language -> Chinese: the program writes the setting and starts itself again.
xdotool mousemove --window "$w" 20 8 click 1
sleep 0.5
xdotool key Right
sleep 0.5
xdotool key Return
c=$(window_named "^JUV逆变器选型软件") || { say "the restart is not Chinese"; exit 1; }
grep -q "^Language=936" "$HOME/.config/juv-design/Language.ini" || { say "936 not kept"; exit 1; }
[ -n "${SHOTS:-}" ] && import -window root "$SHOTS/chinese.png"
quit "$c"

# A design opened as a double-click does it (juv-design FILE), then saved with Ctrl+S.
before=$(stat -c %i berlin.juvd)
juv-design "$work/berlin.juvd" >"$work/juv2.log" 2>&1 &
d=$(window_named "berlin.juvd") || { say "the design did not open"; exit 1; }
sleep 1
[ -n "${SHOTS:-}" ] && import -window root "$SHOTS/design.png"
xdotool windowfocus --sync "$d" key --window "$d" ctrl+s
for _ in $(seq 1 20); do
  [ "$(stat -c %i berlin.juvd)" != "$before" ] && break
  sleep 0.5
done
[ "$(stat -c %i berlin.juvd)" != "$before" ] || { say "Ctrl+S wrote nothing"; exit 1; }
grep -qx "$work/berlin.juvd" "$HOME/.config/juv-design/recent-designs.txt" ||
  { say "not in the recent designs"; exit 1; }
quit "$d"
say "ok"
SH
chmod a+rx "$work/window.sh"
as_user env SHOTS="${SHOTS:-}" xvfb-run -a -s "-screen 0 1280x800x24" "$work/window.sh" "$work" ||
  fail "the window test failed; logs: $(cat "$work"/juv*.log 2>/dev/null | tail -5)"
# The saved design opens again in the replay tool without a message.
echo "{\"steps\": [{\"open\": \"$work/berlin.juvd\"}]}" >"$work/open.json"
chmod a+r "$work/open.json"
as_user env QT_QPA_PLATFORM=offscreen $PROGRAM_DIR/juv-replay "$work/open.json" >"$work/open.out"
grep -q '"messages": *\[\]' "$work/open.out" || grep -q '"messages":\[\]' "$work/open.out" ||
  fail "the saved design does not open cleanly"

echo "--- remove"
dpkg -r juv-design >/dev/null
dpkg -P juv-design >/dev/null
[ ! -e $PROGRAM_DIR ] || fail "$PROGRAM_DIR is left: $(find $PROGRAM_DIR | head -5)"
[ ! -e /usr/bin/juv-design ] || fail "/usr/bin/juv-design is left"
! grep -q 'x-juv-design' /usr/share/mime/globs2 || fail "the MIME type is left"
echo "package test: ok"
