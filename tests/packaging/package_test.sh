#!/usr/bin/env bash
# Makes the Debian package from the build folder (cpack, into a temporary folder) and checks what a
# deployer gets: every file in its place, the settings as a conffile with the program folder's link
# to it, the run-time dependencies the linker cannot see, and lintian without errors (its warnings
# are printed). Then checks that a plain install into a folder still writes only that folder.
# Usage: package_test.sh BUILD_DIR HAS_SETUVA(0|1)
set -euo pipefail
build=$1 has_setuva=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/tovira-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/out/tovira_*.deb)
[ -f "${debs[0]}" ] || {
  cat "$work/cpack.log"
  echo "FAIL: no package made"
  exit 1
}
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# The file list as "mode path[ -> target]", without the leading "./".
dpkg-deb -c "$deb" | awk '{ path = $6; sub(/^\.\//, "", path); line = $1 " /" path; for (i = 7; i <= NF; i++) line = line " " $i; print line }' >"$work/files"
expect() { # expect MODE-PATTERN PATH: the path is in the package with a mode that matches
  grep -qE "^$1 $(printf '%s' "$2" | sed 's/[.[\*^$]/\\&/g')\$" "$work/files" || fail "missing or wrong: $1 $2"
}
programs=(Tovira Kelpad)
[ "$has_setuva" = 1 ] && programs+=(Setuva)
for program in "${programs[@]}"; do
  expect '-rwxr-xr-x' "/opt/tovira/$program"
done
for file in /opt/tovira/welcome/index.html /opt/tovira/Tovira.png /opt/tovira/Kelpad.png /opt/tovira/openbox-rc.xml \
  /usr/share/xsessions/tovira.desktop /usr/share/xsessions/tovira-openbox.desktop \
  /usr/share/applications/tovira.desktop /usr/share/applications/kelpad.desktop /usr/share/applications/setuva.desktop \
  /usr/share/icons/hicolor/128x128/apps/tovira.png /usr/share/icons/hicolor/128x128/apps/kelpad.png \
  /usr/share/icons/hicolor/128x128/apps/setuva.png /etc/tovira/Tovira.dat /usr/share/doc/tovira/copyright \
  /usr/share/doc/tovira/changelog.gz /opt/tovira/fcitx5/profile /opt/tovira/fcitx5/config \
  /opt/tovira/fcitx5/conf/classicui.conf /opt/tovira/fcitx5/conf/pinyin.conf; do
  expect '-rw-r--r--' "$file"
done
expect '-rwxr-xr-x' /opt/tovira/tovira-session
expect 'lrwxrwxrwx' '/opt/tovira/Tovira.dat -> /etc/tovira/Tovira.dat'

dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/tovira/Tovira.dat "$work/control/conffiles" || fail "Tovira.dat is not a conffile"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "no $script"
done
grep -q 'addgroup --system tovira' "$work/control/postinst" || fail "postinst creates no tovira group"

# The settings name the welcome page where the package puts it, not where cpack staged it.
dpkg-deb -x "$deb" "$work/root"
grep -q $'^Homepage=file:///opt/tovira/welcome/index.html\r$' "$work/root/etc/tovira/Tovira.dat" ||
  fail "the settings' home page: $(grep Homepage "$work/root/etc/tovira/Tovira.dat")"
grep -qx 'Exec=/opt/tovira/tovira-session' "$work/root/usr/share/xsessions/tovira.desktop" ||
  fail "the X session does not run the session script"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The libraries come from the executables; the rest is what they need and the linker cannot see.
for package in libwebkit2gtk-4.1-0 libxtst6 fonts-noto-cjk glib-networking gvfs python3-xdg x11-xserver-utils adduser bubblewrap \
  xdg-dbus-proxy fcitx5 fcitx5-pinyin fcitx5-frontend-gtk3 dbus-daemon dbus-bin; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package"
done

lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian" || true
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"

# A plain install writes the settings as a file into the install folder and nothing outside it.
DESTDIR="$work/plain" cmake --install "$build" --prefix /opt/tovira >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
[ -f "$work/plain/opt/tovira/Tovira.dat" ] && [ ! -L "$work/plain/opt/tovira/Tovira.dat" ] ||
  fail "a plain install has no Tovira.dat file of its own"
[ -x "$work/plain/opt/tovira/tovira-session" ] || fail "a plain install has no session script"
outside=$(cd "$work/plain" && find . -mindepth 1 -not -path ./opt -not -path './opt/tovira*')
[ -z "$outside" ] || fail "a plain install writes outside its folder: $outside"

[ "$failures" -eq 0 ] && echo "package: all checks passed"
exit $((failures > 0))
