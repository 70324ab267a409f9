#!/bin/bash
# Builds the Debian package, unpacks it into a scratch root and checks it:
# lintian's verdict, its control fields, its files, the copyright and the
# changelog, etabli-cli running from there on an installed example, etabli
# answering --help and --version without a display and its window carrying
# the menu entry's class, the manual pages rendering without a warning, and
# the menu entry, AppStream metadata and MIME type accepted by their
# validators.
#   check_package.sh CPACK CPACK_CONFIG VERSION WORK_DIR LICENSE
set -u
cpack=$1 config=$2 version=$3 work=$4 license=$5
id=fr.etabli.Etabli
root=$work/root
rm -rf "$work" && mkdir -p "$root"

failures=0
fail() {
  echo "$*"
  failures=1
}

if ! "$cpack" -G DEB --config "$config" -B "$work" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
debs=("$work"/etabli_"$version"-*_"$(dpkg --print-architecture)".deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "no etabli_$version-*.deb in: $(ls "$work")"; exit 1; }

# Debian's checks, pedantic ones included: any error, warning or pedantic
# tag fails (a maintainer address on localhost is one of its errors). The
# first changelog entry closes no bug: the package is not uploaded to
# Debian, so no bug asks for it. (Informational tags, such as French words
# that its English spelling list does not know, are left out.)
report=$(lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 \
  --suppress-tags initial-upload-closes-no-bugs "$deb" 2>&1)
[ $? -eq 0 ] || fail "lintian: $report"

# Control fields: shlibdeps' libraries and what Qt loads at run time.
for field in Package=etabli Section=education; do
  value=$(dpkg-deb -f "$deb" "${field%%=*}")
  [ "$value" = "${field#*=}" ] || fail "${field%%=*}: '$value', expected '${field#*=}'"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 qt6-qpa-plugins; do
  grep -Eq "(^|, )$package( |,|$)" <<< "$depends" || fail "Depends lacks $package: $depends"
done

dpkg -x "$deb" "$root" || exit 1
for file in usr/bin/etabli usr/bin/etabli-cli \
    usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml \
    usr/share/man/man1/etabli.1.gz usr/share/man/man1/etabli-cli.1.gz \
    usr/share/etabli/examples/boucle.as9 usr/share/doc/etabli/README.md \
    usr/share/doc/etabli/copyright usr/share/doc/etabli/changelog.Debian.gz; do
  [ -f "$root/$file" ] || fail "missing: $file"
done
for program in etabli etabli-cli; do
  file "$root/usr/bin/$program" | grep -q ', stripped' || fail "not stripped: $program"
done

# The installed tool on an installed example, away from any settings file.
listing=$(ETABLI_INI="$work/absent.ini" TMPDIR="$work" \
  "$root/usr/bin/etabli-cli" asm "$root/usr/share/etabli/examples/boucle.as9" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "etabli-cli asm: status $status: $listing"
grep -q $'^FC00\t86 00\t2\tLDA #\\$00$' <<< "$listing" || fail "etabli-cli asm: no listing line: $listing"

# The changelog names the package's version and maintainer; the copyright
# file carries LICENSE's text.
doc=$root/usr/share/doc/etabli
changelog=$(gzip -dc "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - 2>&1)
for field in "Version=$(dpkg-deb -f "$deb" Version)" "Maintainer=$maintainer"; do
  value=$(sed -n "s/^${field%%=*}: //p" <<< "$changelog")
  [ "$value" = "${field#*=}" ] || fail "changelog ${field%%=*}: '$value', expected '${field#*=}'"
done
[ "$(head -n 1 "$doc/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] || fail "copyright: no Format line"
diff <(sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
  <(sed -n '/^Permission/,$p' "$license") > "$work/licence.diff" || fail "copyright: licence text: $(cat "$work/licence.diff")"

# The desktop program answers its options before it needs a display.
for option in --help --version; do
  expected="Utilisation : etabli "
  [ "$option" = --version ] && expected="ETABLI $version"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/etabli" "$option" 2>&1)
  status=$?
  [ "$status" -eq 0 ] && [[ $out == "$expected"* ]] || fail "etabli $option: status $status: $out"
done

# Docks link the window to the menu entry's icon through its class, which
# some compare case for case (xdotool's search ignores case: xprop reads it).
class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")
if command -v xvfb-run > /dev/null && command -v xdotool > /dev/null && command -v xprop > /dev/null; then
  mkdir -p "$work/state" "$work/runtime" && chmod 700 "$work/state" "$work/runtime"
  found=$(ETABLI_INI="$work/absent.ini" ETABLI_STATE="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb xvfb-run -a bash -c '
      "$1" & pid=$!
      for _ in $(seq 600); do  # a loaded machine may take long to map it
        for window in $(xdotool search --class "^$2\$" 2> /dev/null); do
          [[ $(xprop -id "$window" WM_CLASS) == *", \"$2\"" ]] && { echo yes; break 2; }
        done
        sleep 0.1
      done
      kill "$pid"; wait "$pid"' _ "$root/usr/bin/etabli" "$class" 2> /dev/null)
  [ "$found" = yes ] || fail "no window of class '$class' within 60 s"
else
  echo "xvfb-run, xdotool or xprop absent: the window's class not checked"
fi

for page in etabli etabli-cli; do
  warnings=$(gzip -dc "$root/usr/share/man/man1/$page.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "manual page of $page: $warnings"
done

# The validators print their warnings but exit 0 on them.
report=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$report" ] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1)
[ $? -eq 0 ] && ! grep -Eq '^[EW]:' <<< "$report" || fail "appstreamcli validate: $report"

# A double-click opens an .as9 file only if the menu entry names the type.
mime=$root/usr/share/mime/packages/$id.xml
if command -v xmllint > /dev/null; then
  xmllint --noout "$mime" || fail "MIME XML not well-formed"
  type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mime")
  grep -qx "MimeType=$type;" "$root/usr/share/applications/$id.desktop" \
    || fail "the menu entry does not open '$type'"
else
  echo "xmllint absent: MIME XML not checked"
fi
exit $failures
