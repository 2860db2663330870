#!/usr/bin/env bash
# Builds the Debian package from this build tree and checks it the way a
# user's machine sees it, without installing it: the file list, the control
# fields and dependencies, the programs run from an unpacked copy, the desktop
# data through their validators, the report file type through xdg-mime, and
# lintian. Tools that are missing skip their part; without dpkg-deb or cpack
# the whole test is skipped (exit 77). cpack first brings the build tree up
# to date (its preinstall step), so the package holds what the tree builds.
#
#   package-test.sh CPACK BUILD_DIR WORK_DIR EXPECTED_FILES VERSION LIBDIR EXAMPLE GUI
# LIBDIR is the libraries' folder in the package, GUI is ON when the package
# holds the program tarvik.
set -euo pipefail
cpack=$1 build=$2 work=$3 expected=$4 version=$5 libdir=$6 example=$7 gui=$8

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
have() { command -v "$1" >/dev/null 2>&1; }

if ! have dpkg-deb || ! have dpkg-shlibdeps || ! [ -x "$cpack" ]; then
  echo "dpkg-deb, dpkg-shlibdeps or cpack is missing: skipped"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cd "$build"
SECONDS=0
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack did not build the package" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/tarvik_${version}_${arch}.deb
if ! [ -f "$deb" ]; then
  ls "$work/out" >&2
  echo "FAIL: no package $deb" >&2
  exit 1
fi
echo "package: $deb (${SECONDS} s)"

# --- The file list: files and links (not folders), each exactly once.
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); line = $6; for (i = 7; i <= NF; i++) line = line " " $i; print line }' \
  "$work/contents" | sort >"$work/files"
grep -v '^$' "$expected" | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/files"; then
  fail "the package's files differ from the expected list (- expected, + packaged)"
fi
# Owners and modes as a package installs them.
awk '$2 != "root/root" { print "owner: " $0 }
     $1 ~ /^-/ && $6 ~ /\/bin\// && $1 != "-rwxr-xr-x" { print "mode: " $0 }
     $1 ~ /^-/ && $6 !~ /\/bin\// && $1 != "-rw-r--r--" { print "mode: " $0 }' \
  "$work/contents" >"$work/modes"
[ -s "$work/modes" ] && fail "owners or modes: $(cat "$work/modes")"

# --- Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvik ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
description=$(field Description)
grep -q 'Social Insurance Fund' <<<"$description" || fail "no English description"
grep -q 'Фонда социального страхования' <<<"$description" || fail "no Russian description"
depends=$(field Depends)
echo "Depends: $depends"
# The dependencies are the packages of the libraries the programs link,
# never a development package and never ourselves.
IFS=',' read -ra relations <<<"$depends"
names=()
for r in "${relations[@]}"; do
  name=$(sed -E 's/^ *([^ (]+).*/\1/' <<<"$r")
  names+=("$name")
  [[ "$name" == *-dev ]] && fail "Depends names a development package: $name"
  [[ "$name" == tarvik* ]] && fail "Depends names our own package: $name"
done
required=(libc6 libstdc++6 libxml2)
[ "$gui" = ON ] && required+=(libwxgtk3.2-1 libwxgtk-webview3.2-1)
for p in "${required[@]}"; do
  printf '%s\n' "${names[@]}" | grep -qx "$p" || fail "Depends lacks $p"
done

# --- The unpacked copy: programs find their libraries in the package.
root=$work/root
dpkg-deb -x "$deb" "$root"
programs=(usr/bin/tarvik-check)
[ "$gui" = ON ] && programs+=(usr/bin/tarvik)
for program in "${programs[@]}"; do
  runpath=$(readelf -d "$root/$program" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')
  expect="\$ORIGIN/$(realpath -m --relative-to="/usr/bin" "/$libdir")"
  [ "$runpath" = "$expect" ] || fail "$program: run path '$runpath', expected '$expect'"
done
# No ELF file of the package looks into the build tree.
while IFS= read -r -d '' f; do
  if readelf -d "$f" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "${f#"$root"/} keeps a run path into the build tree"
  fi
done < <(find "$root" -type f -print0)
unset LD_LIBRARY_PATH
for lib in libTarvikDocument.so.1; do
  resolved=$(realpath -m -s "$(ldd "$root/usr/bin/tarvik-check" | awk -v l="$lib" '$1 == l { print $3 }')")
  [ "$resolved" = "$root/$libdir/$lib" ] || fail "tarvik-check loads $lib from '$resolved'"
done
status=0
out=$("$root/usr/bin/tarvik-check" -o "$work/protocol.html" "$example") || status=$?
[ "$status" = 0 ] || fail "unpacked tarvik-check exits with $status on the example"
[ "$out" = "$example: Успешно (ошибок: 0, предупреждений: 0)" ] || fail "unpacked tarvik-check printed '$out'"
grep -qi '<html' "$work/protocol.html" 2>/dev/null || fail "unpacked tarvik-check wrote no protocol"
"$root/usr/bin/tarvik-check" --help | grep -q '^Использование: tarvik-check' ||
  fail "unpacked tarvik-check --help"

# --- Desktop data through their validators, and naming one another: the
# entry's icon is in the package, its file type is the one the package
# defines and the metainfo announces.
share=$root/usr/share
desktop=$share/applications/tarvik.desktop
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not in the package"
mimetypes=$(sed -n 's/^MimeType=//p' "$desktop")
for type in ${mimetypes//;/ }; do
  grep -q "<mime-type type=\"$type\">" "$share/mime/packages/tarvik.xml" ||
    fail "the desktop entry's type $type is not defined by the package"
  grep -q "<mediatype>$type</mediatype>" "$share"/metainfo/*.metainfo.xml ||
    fail "the metainfo does not announce $type"
done
[ -n "$mimetypes" ] || fail "the desktop entry names no file type"
if have desktop-file-validate; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "appstreamcli validate"
fi
if have man; then
  for page in "$share"/man/man1/*.1.gz "$share"/man/ru/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "${page#"$root"/}: $warnings"
  done
fi

# --- The report file type: the Fund's reports are ours, other XML is not.
# Outside a desktop session xdg-mime asks File::MimeInfo (mimetype), which
# reads the root-XML rule's twin, the magic rule; GIO reads the magic for
# files without a known extension.
if have update-mime-database && have xdg-mime && have mimetype; then
  xdg=$work/xdg
  mkdir -p "$xdg/mime/packages" "$work/files-to-type"
  cp "$share/mime/packages/tarvik.xml" "$xdg/mime/packages/"
  update-mime-database "$xdg/mime" >/dev/null 2>&1 || fail "update-mime-database"
  cp "$example" "$work/files-to-type/report.xml"
  cp "$example" "$work/files-to-type/REPORT.EF4"
  printf '<?xml version="1.0"?>\n<F4REPORT xmlns="http://example.org/other"/>\n' \
    >"$work/files-to-type/other-namespace.xml"
  printf '<?xml version="1.0"?>\n<note>F4REPORT</note>\n' >"$work/files-to-type/note.xml"
  while read -r name type; do
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP \
      -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u KDE_SESSION_VERSION \
      -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID \
      XDG_DATA_HOME="$xdg" XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$work/files-to-type/$name")
    [ "$got" = "$type" ] || fail "xdg-mime: $name is '$got', expected $type"
  done <<EOF
report.xml application/x-fss-form4+xml
REPORT.EF4 application/x-fss-form4+xml
other-namespace.xml application/xml
note.xml application/xml
EOF
else
  echo "update-mime-database, xdg-mime or mimetype missing: file type not checked"
fi

# --- lintian: no errors (warnings are listed).
if have lintian; then
  SECONDS=0
  lintian --fail-on error "$deb" || fail "lintian reports errors"
  echo "lintian: ${SECONDS} s"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checked: $(grep -c . "$work/files") files"
