#!/usr/bin/env bash
# Installs a built tree under a temporary prefix and checks what a desktop
# and a packager read there: every file in its place, the desktop entry, the
# metainfo and the document type valid by the freedesktop.org tools, the
# manual pages free of formatter warnings and saying what --help says, the
# bash completion offering the converter's options, one version everywhere,
# and no installed file naming the build or source tree.
#
#   check_install.sh BUILD_DIR SOURCE_DIR VERSION [SANITIZERS]
#
# Installed stripped, as the package is. A sanitized build's programs name
# their source files for the sanitizer's reports, so there the check for the
# build and source tree is left out.
set -euo pipefail
build=$1 source=$2 version=$3 sanitizers=${4:-}
faults=0
fault() {
    echo "FAULT: $*" >&2
    faults=$((faults + 1))
}
for tool in desktop-file-validate appstreamcli update-mime-database man; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup as root." >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; exit 1; }
share=$prefix/share

# Every file in its place.
expected=(bin/spectrel bin/spectrel-decimate
    share/applications/spectrel.desktop share/mime/packages/spectrel.xml
    share/metainfo/org.spectrel.spectrel.metainfo.xml
    share/man/man1/spectrel.1.gz share/man/man1/spectrel-decimate.1.gz
    share/bash-completion/completions/spectrel-decimate
    share/doc/spectrel/copyright share/doc/spectrel/changelog.gz share/doc/spectrel/examples/sample.asc)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/spectrel.png"
        "share/icons/hicolor/${size}x$size/mimetypes/application-x-spectrel-asc.png")
done
for path in "${expected[@]}"; do
    [ -f "$prefix/$path" ] || fault "not installed: $path"
done
for size in 16 32 48 64 128 256; do
    file "$share/icons/hicolor/${size}x$size/apps/spectrel.png" | grep -q "PNG image data, $size x $size," ||
        fault "the ${size}px icon is not a $size x $size PNG"
done

# The desktop's validators.
desktop-file-validate "$share/applications/spectrel.desktop" || fault "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.spectrel.spectrel.metainfo.xml" >"$work/as.log" ||
    { cat "$work/as.log"; fault "appstreamcli validate"; }
if ! XDG_DATA_DIRS=$share update-mime-database "$share/mime" 2>"$work/mime.log" || [ -s "$work/mime.log" ]; then
    cat "$work/mime.log"
    fault "update-mime-database"
fi
grep -qx '60:application/x-spectrel-asc:\*\.asc' "$share/mime/globs2" || fault "*.asc is not the document type's glob"
desktop_types=$(sed -n 's/^MimeType=//p' "$share/applications/spectrel.desktop")
[ "$desktop_types" = "application/x-spectrel-asc;" ] || fault "the desktop entry opens '$desktop_types'"
# The icons that the entry and the type name are installed.
icon=$(sed -n 's/^Icon=//p' "$share/applications/spectrel.desktop")
[ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fault "the desktop entry's icon '$icon' is not installed"
type_icon=$(sed -n 's/.*<icon name="\([^"]*\)".*/\1/p' "$share/mime/packages/spectrel.xml")
[ -f "$share/icons/hicolor/48x48/mimetypes/$type_icon.png" ] || fault "the type's icon '$type_icon' is not installed"
grep -q '<mediatype>application/x-spectrel-asc</mediatype>' "$share/metainfo/"*.xml ||
    fault "the metainfo does not name the document type"

# Manual pages: no formatter warnings, and the options and exit statuses of
# --help all in the page.
for page in "$share"/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fault "$(basename "$page"): $warnings"
done
decimate=$prefix/bin/spectrel-decimate
help=$("$decimate" --help)
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/spectrel-decimate.1.gz" 2>/dev/null)
options=$(grep -E '^  -' <<<"$help" | sed -E 's/^ +//; s/  .*//' | tr ',' '\n' | awk '{ print $1 }' | sort -u)
[ "$(wc -l <<<"$options")" -ge 5 ] || fault "--help lists too few options: $options"
for option in $options; do
    grep -qE -- "(^|[ ,])$option([ ,]|$)" <<<"$man_text" || fault "spectrel-decimate.1 lacks the option $option"
done
for status in 0 1 2; do
    grep -qE "^ +$status +[A-Z]" <<<"$man_text" || fault "spectrel-decimate.1 lacks the exit status $status"
    grep -q "$status" <<<"${help#*Exit status}" || fault "--help lacks the exit status $status"
done
spectrel_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/spectrel.1.gz" 2>/dev/null)
for switch in /dde /Automation /Embedding /p /pt /Register /Regserver /Unregister /Unregserver; do
    grep -qE -- "(^|[ ,])$switch([ ,]|$)" <<<"$spectrel_text" || fault "spectrel.1 lacks the switch $switch"
done
for file in "Local AppWizard-Generated Applications/Spectrel.ini" "Policies/Explorer.ini" NoRecentDocsHistory mimeapps.list; do
    grep -qF -- "$file" <<<"$spectrel_text" || fault "spectrel.1 does not name $file"
done

# The completion offers what --help lists.
offered=$(bash -c 'source "$1"; COMP_WORDS=(spectrel-decimate -); COMP_CWORD=1; _spectrel_decimate; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$share/bash-completion/completions/spectrel-decimate" 2>/dev/null | sort -u)
for option in $options; do
    grep -qx -- "$option" <<<"$offered" || fault "the completion does not offer $option"
done

# One version: the program, the manual pages, the metainfo, the changelog.
[ "$("$decimate" --version)" = "spectrel-decimate $version" ] || fault "spectrel-decimate --version"
for page in "$share"/man/man1/*.1.gz; do
    zcat "$page" | grep -q "^\.TH .*\"Spectrel $version\"" || fault "$(basename "$page") is not of $version"
done
grep -q "<release version=\"$version\"" "$share/metainfo/"*.xml || fault "the metainfo is not of $version"
zcat "$share/doc/spectrel/changelog.gz" | head -n 1 | grep -qF "spectrel ($version)" || fault "the changelog is not of $version"

# Nothing installed names the build or source tree.
if [ -z "$sanitizers" ]; then
    named=$(grep -rlF -e "$(cd "$build" && pwd)" -e "$(cd "$source" && pwd)" "$prefix" || true)
    [ -z "$named" ] || fault "these name the build or source tree: $named"
fi

# The installed converter runs from the prefix alone.
"$decimate" -n 1000 "$share/doc/spectrel/examples/sample.asc" >"$work/out.asc" || fault "the installed converter fails"
[ "$(wc -l <"$work/out.asc")" -eq 4 ] || fault "the installed converter wrote $(wc -l <"$work/out.asc") lines, not 4"

[ "$faults" -eq 0 ] || { echo "$faults fault(s)" >&2; exit 1; }
echo "The installed tree under $prefix is complete and valid."
