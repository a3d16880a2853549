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
entry=$share/applications/spectrel-document.desktop
expected=(bin/spectrel bin/spectrel-decimate bin/spectrel-shell bin/spectrel-plot
    share/applications/spectrel-document.desktop share/mime/packages/spectrel-document.xml
    share/metainfo/example.c_seed_d5e92e28.spectrel.metainfo.xml
    share/man/man1/spectrel.1.gz share/man/man1/spectrel-decimate.1.gz
    share/man/man1/spectrel-shell.1.gz share/man/man1/spectrel-plot.1.gz
    share/bash-completion/completions/spectrel-decimate
    share/doc/spectrel/copyright share/doc/spectrel/changelog.gz share/doc/spectrel/examples/sample.asc)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/spectrel.png"
        "share/icons/hicolor/${size}x$size/mimetypes/application-x-spectrel.document.png")
done
for path in "${expected[@]}"; do
    [ -f "$prefix/$path" ] || fault "not installed: $path"
done
# No other icon: one left from an older name would be a second one.
for path in $(cd "$prefix" && find share/icons -type f); do
    printf '%s\n' "${expected[@]}" | grep -qxF "$path" || fault "an icon that nothing names: $path"
done
for size in 16 32 48 64 128 256; do
    file "$share/icons/hicolor/${size}x$size/apps/spectrel.png" | grep -q "PNG image data, $size x $size," ||
        fault "the ${size}px icon is not a $size x $size PNG"
done

# The desktop's validators.
desktop-file-validate "$entry" || fault "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$share/metainfo/example.c_seed_d5e92e28.spectrel.metainfo.xml" >"$work/as.log" ||
    { cat "$work/as.log"; fault "appstreamcli validate"; }
if ! XDG_DATA_DIRS=$share update-mime-database "$share/mime" 2>"$work/mime.log" || [ -s "$work/mime.log" ]; then
    cat "$work/mime.log"
    fault "update-mime-database"
fi
grep -qx '60:application/x-spectrel.document:\*\.asc' "$share/mime/globs2" || fault "*.asc is not the document type's glob"
desktop_types=$(sed -n 's/^MimeType=//p' "$entry")
[ "$desktop_types" = "application/x-spectrel.document;" ] || fault "the desktop entry opens '$desktop_types'"
# The entry runs the shell's side, whose verbs name the installed program.
grep -qx 'Exec=spectrel-shell open %f' "$entry" || fault "the desktop entry does not run spectrel-shell open"
grep -qx 'Exec=spectrel-shell print %f' "$entry" || fault "the desktop entry's Print action does not run spectrel-shell print"
for verb in Open Print PrintTo; do
    grep -qxF "X-Spectrel-$verb-Command=$prefix/bin/spectrel /dde" "$entry" ||
        fault "the desktop entry's $verb command is not $prefix/bin/spectrel /dde"
done
! grep -q '^NoDisplay=' "$entry" || fault "the desktop entry is hidden from the menu"
# The installed spectrel-shell finds the installed entry when the user has none.
XDG_DATA_HOME=$work/nobody XDG_DATA_DIRS=$share XDG_RUNTIME_DIR=$work "$prefix/bin/spectrel-shell" \
    printto "$work/a.asc" 'q"' d p 2>"$work/shell.log" && fault "spectrel-shell took a printer name with a quote"
grep -q "double quote" "$work/shell.log" || { cat "$work/shell.log"; fault "spectrel-shell did not read the installed entry"; }
# The icons that the entry and the type name are installed.
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fault "the desktop entry's icon '$icon' is not installed"
type_icon=$(sed -n 's/.*<icon name="\([^"]*\)".*/\1/p' "$share/mime/packages/spectrel-document.xml")
[ -f "$share/icons/hicolor/48x48/mimetypes/$type_icon.png" ] || fault "the type's icon '$type_icon' is not installed"
grep -q '<mediatype>application/x-spectrel.document</mediatype>' "$share/metainfo/"*.xml ||
    fault "the metainfo does not name the document type"

# Manual pages: no formatter warnings, in a UTF-8 locale and in the POSIX
# one (ASCII output, where a glyph without an ASCII form is a warning and a
# gap in the text), and the options and exit statuses of --help all in the
# page.
for page in "$share"/man/man1/*.1.gz; do
    for locale in C.UTF-8 C; do
        warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fault "$(basename "$page") in LC_ALL=$locale: $warnings"
    done
    # A font macro whose first argument begins with a blank adds a second
    # blank to the one that the line break before it makes.
    stray=$(zcat "$page" | grep -nE '^\.(B|I|R|BR|RB|BI|IB|IR|RI) +" ' || true)
    [ -z "$stray" ] || fault "$(basename "$page") has a doubled blank: $stray"
done
# The options and exit statuses that a program's --help lists, in its page.
help_options() {
    grep -E '^  -' <<<"$1" | sed -E 's/^ +//; s/  .*//' | tr ',' '\n' | awk '{ print $1 }' | sort -u
}
for program in spectrel-decimate spectrel-shell spectrel-plot; do
    help=$("$prefix/bin/$program" --help)
    man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/$program.1.gz" 2>/dev/null)
    program_options=$(help_options "$help")
    [ "$(wc -l <<<"$program_options")" -ge 3 ] || fault "$program --help lists too few options: $program_options"
    for option in $program_options; do
        grep -qE -- "(^|[ ,])$option([ ,]|$)" <<<"$man_text" || fault "$program.1 lacks the option $option"
    done
    for status in 0 1 2; do
        grep -qE "^ +$status +[A-Z]" <<<"$man_text" || fault "$program.1 lacks the exit status $status"
        grep -q "$status" <<<"${help#*Exit status}" || fault "$program --help lacks the exit status $status"
    done
done
decimate=$prefix/bin/spectrel-decimate
options=$(help_options "$("$decimate" --help)")
# Every form of the converter's usage in --help stands in the page's synopsis
# as it is (blanks before "..." aside).
synopsis=$(LC_ALL=C MANWIDTH=200 man -l "$share/man/man1/spectrel-decimate.1.gz" 2>/dev/null |
    sed -n '/^SYNOPSIS/,/^[A-Z]/p' | sed -E 's/^ +//; s/ +\.\.\./.../')
usages=$("$decimate" --help | sed -n '1,/^$/p' | sed -E 's/^Usage: //; s/^ +//; /^$/d')
[ "$(wc -l <<<"$usages")" -ge 3 ] || fault "spectrel-decimate --help shows too few forms: $usages"
while IFS= read -r usage; do
    grep -qxF -- "$usage" <<<"$synopsis" || fault "spectrel-decimate.1's synopsis lacks '$usage'"
done <<<"$usages"
[ "$(wc -l <<<"$options")" -ge 5 ] || fault "--help lists too few options: $options"
spectrel_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man1/spectrel.1.gz" 2>/dev/null)
for switch in /dde /Automation /Embedding /p /pt /Register /Regserver /Unregister /Unregserver; do
    grep -qE -- "(^|[ ,])$switch([ ,]|$)" <<<"$spectrel_text" || fault "spectrel.1 lacks the switch $switch"
done
for file in "Local AppWizard-Generated Applications/Spectrel.ini" "Policies/Explorer.ini" NoRecentDocsHistory mimeapps.list \
    spectrel-document.desktop spectrel-document.xml application/x-spectrel.document; do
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
