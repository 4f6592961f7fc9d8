#!/usr/bin/env bash
# Compares the options a manual page describes with those the program's --help lists.
#   check_manpage.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2

# "  -h, --help     Zeigt ..." and "  --pty-link <PATH>  Like ...": the option column of the
# lines that start with an option.
help_options() {
    "$program" --help | grep -E '^  -' | sed -E 's/^  //; s/  .*//' |
        grep -oE -- '--?[a-zA-Z][a-zA-Z0-9-]*' | sort -u
}

# The terms of the OPTIONS section: the line after each .TP, such as ".BI \-\-pty\-link " PATH"".
page_options() {
    sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed 's/\\-/-/g' | grep -A1 '^\.TP' |
        grep -vE '^(\.TP|--)$' | grep -oE -- '(^| )--?[a-zA-Z][a-zA-Z0-9-]*' | tr -d ' ' | sort -u
}

listed=$(help_options)
described=$(page_options)
if [ -z "$listed" ]; then
    echo "$program --help lists no option" >&2
    exit 1
fi
if [ "$listed" != "$described" ]; then
    echo "The options of $page differ from those of $program --help" >&2
    diff <(echo "$listed") <(echo "$described") | sed -e 's/^</  only in --help:/' -e 's/^>/  only in the page:/' | grep only >&2
    exit 1
fi
echo "$(basename "$page"): $(echo "$listed" | wc -l) options as in --help"
