#!/bin/bash
# Builds the Debian package, unpacks it into a scratch root and checks it:
# its control fields, its files, etabli-cli running from there on an
# installed example, the manual page rendering without a warning, and the
# menu entry, AppStream metadata and MIME type accepted by their validators.
#   check_package.sh CPACK CPACK_CONFIG VERSION WORK_DIR
set -u
cpack=$1 config=$2 version=$3 work=$4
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
deb=$work/etabli_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no $(basename "$deb") in: $(ls "$work")"; exit 1; }

# Control fields: shlibdeps' libraries and what Qt loads at run time.
for field in Package=etabli Section=education; do
  value=$(dpkg-deb -f "$deb" "${field%%=*}")
  [ "$value" = "${field#*=}" ] || fail "${field%%=*}: '$value', expected '${field#*=}'"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 qt6-qpa-plugins; do
  grep -Eq "(^|, )$package( |,|$)" <<< "$depends" || fail "Depends lacks $package: $depends"
done

dpkg -x "$deb" "$root" || exit 1
for file in usr/bin/etabli usr/bin/etabli-cli \
    usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml \
    usr/share/man/man1/etabli-cli.1.gz usr/share/etabli/examples/boucle.as9 \
    usr/share/doc/etabli/README.md; do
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

warnings=$(gzip -dc "$root/usr/share/man/man1/etabli-cli.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "manual page: $warnings"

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
