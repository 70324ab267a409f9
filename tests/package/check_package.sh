#!/bin/bash
# Builds the two Debian packages, etabli-cli (the command-line tool, without
# Qt) and etabli (the desktop program and the print-out), unpacks them into
# a scratch root and checks them: lintian's verdict, their control fields
# and the dependency between them, that nothing etabli-cli needs is a Qt
# package, their files (each in one package only), the copyright and the
# changelog of each, etabli-cli running from there on an installed example
# and printing through the installed etabli-print, etabli answering --help
# and --version without a display and its window carrying the menu entry's
# class, the manual pages rendering without a warning, and the menu entry,
# AppStream metadata and MIME type accepted by their validators.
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
declare -A debs
for package in etabli-cli etabli; do
  found=("$work/${package}_$version"-*_"$(dpkg --print-architecture)".deb)
  [ -f "${found[0]}" ] || { echo "no ${package}_$version-*.deb in: $(ls "$work")"; exit 1; }
  debs[$package]=${found[0]}
done

# Debian's checks, pedantic ones included: any error, warning or pedantic
# tag fails (a maintainer address on localhost is one of its errors). The
# first changelog entry closes no bug: the packages are not uploaded to
# Debian, so no bug asks for them. (Informational tags, such as French words
# that its English spelling list does not know, are left out.)
report=$(lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 \
  --suppress-tags initial-upload-closes-no-bugs "${debs[etabli-cli]}" "${debs[etabli]}" 2>&1)
[ $? -eq 0 ] || fail "lintian: $report"

# The names of the packages a Depends field lists, one a line.
dependency_names() {
  tr ',|' '\n\n' <<< "$1" | sed 's/(.*)//; s/:any//; s/ //g' | grep .
}

# Control fields: shlibdeps' libraries, what Qt loads at run time, and the
# desktop package on the tool of its own version.
for package in etabli-cli etabli; do
  for field in Package=$package Section=education; do
    value=$(dpkg-deb -f "${debs[$package]}" "${field%%=*}")
    [ "$value" = "${field#*=}" ] || fail "$package ${field%%=*}: '$value', expected '${field#*=}'"
  done
done
maintainer=$(dpkg-deb -f "${debs[etabli]}" Maintainer)
deb_version=$(dpkg-deb -f "${debs[etabli]}" Version)
[ "$(dpkg-deb -f "${debs[etabli-cli]}" Version)" = "$deb_version" ] || fail "the two packages' versions differ"
depends=$(dpkg-deb -f "${debs[etabli]}" Depends)
for package in libc6 libqt6widgets6 qt6-qpa-plugins "etabli-cli (= $deb_version)"; do
  grep -Fq -e ", $package," -e ", $package " <<< ", $depends," || fail "etabli's Depends lacks $package: $depends"
done
# Nothing etabli-cli depends on, however indirectly, is a Qt package, so
# that it installs on a server without them.
cli_depends=$(dpkg-deb -f "${debs[etabli-cli]}" Depends)
grep -q libc6 <<< "$cli_depends" || fail "etabli-cli's Depends lacks libc6: $cli_depends"
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $(dependency_names "$cli_depends") 2>&1 | grep -v '^ ' | sort -u)
[ -n "$closure" ] || fail "apt-cache lists nothing for etabli-cli's Depends: $cli_depends"
qt=$(grep -i qt <<< "$closure")
[ -z "$qt" ] || fail "etabli-cli would install Qt packages: $qt"

# The files of each package: etabli-cli's exactly, etabli's at least these,
# and no file in both (dpkg would refuse the second).
files_of() { dpkg-deb -c "$1" | grep -v '^d' | sed 's/.* \.\///; s/ -> .*//' | sort; }
expected_cli=$(printf '%s\n' usr/bin/etabli-cli usr/share/man/man1/etabli-cli.1.gz \
  usr/share/doc/etabli-cli/copyright usr/share/doc/etabli-cli/changelog.Debian.gz | sort)
diff <(files_of "${debs[etabli-cli]}") <(echo "$expected_cli") > "$work/cli-files.diff" \
  || fail "etabli-cli's files: $(cat "$work/cli-files.diff")"
shared=$(comm -12 <(files_of "${debs[etabli-cli]}") <(files_of "${debs[etabli]}"))
[ -z "$shared" ] || fail "files in both packages: $shared"

for package in etabli-cli etabli; do
  dpkg -x "${debs[$package]}" "$root" || exit 1
done
for file in usr/bin/etabli usr/libexec/etabli/etabli-print \
    usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml \
    usr/share/man/man1/etabli.1.gz usr/share/etabli/examples/boucle.as9 usr/share/doc/etabli/README.md \
    usr/share/doc/etabli/copyright usr/share/doc/etabli/changelog.Debian.gz; do
  [ -f "$root/$file" ] || fail "etabli misses: $file"
done
for program in bin/etabli bin/etabli-cli libexec/etabli/etabli-print; do
  file "$root/usr/$program" | grep -q ', stripped' || fail "not stripped: $program"
done

# The installed tool on an installed example, away from any settings file.
listing=$(ETABLI_INI="$work/absent.ini" TMPDIR="$work" \
  "$root/usr/bin/etabli-cli" asm "$root/usr/share/etabli/examples/boucle.as9" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "etabli-cli asm: status $status: $listing"
grep -q $'^FC00\t86 00\t2\tLDA #\\$00$' <<< "$listing" || fail "etabli-cli asm: no listing line: $listing"
# Its print command finds the installed etabli-print from its own folder.
report=$(ETABLI_INI="$work/absent.ini" TMPDIR="$work" "$root/usr/bin/etabli-cli" print \
  "$root/usr/share/etabli/examples/boucle.as9" --pdf "$work/boucle.pdf" 2>&1)
status=$?
[ "$status" -eq 0 ] && [ "$(head -c 5 "$work/boucle.pdf" 2> /dev/null)" = "%PDF-" ] \
  || fail "etabli-cli print: status $status, no PDF file: $report"

# The changelog of each package names its version and maintainer; the
# copyright file carries LICENSE's text.
for package in etabli-cli etabli; do
  doc=$root/usr/share/doc/$package
  changelog=$(gzip -dc "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - 2>&1)
  for field in "Version=$deb_version" "Maintainer=$maintainer"; do
    value=$(sed -n "s/^${field%%=*}: //p" <<< "$changelog")
    [ "$value" = "${field#*=}" ] || fail "$package changelog ${field%%=*}: '$value', expected '${field#*=}'"
  done
  [ "$(head -n 1 "$doc/copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] || fail "$package copyright: no Format line"
  diff <(sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
    <(sed -n '/^Permission/,$p' "$license") > "$work/licence.diff" \
    || fail "$package copyright: licence text: $(cat "$work/licence.diff")"
done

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
