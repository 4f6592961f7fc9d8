#!/usr/bin/env bash
# Runs a validator (the command and its arguments) and fails when it fails or warns: both
# desktop-file-validate and appstreamcli say a warning without failing.
#   validate.sh COMMAND [ARGUMENT...]
set -uo pipefail
if ! command -v "$1" >/dev/null; then
    echo "$1 is missing: scripts/install-deps installs it" >&2
    exit 1
fi
output=$("$@" 2>&1)
status=$?
echo "$output"
if [ $status -ne 0 ]; then
    exit $status
fi
# appstreamcli ends with a summary line; its infos and pedantic remarks are advice only.
if echo "$output" | grep -qE '^(W|E): |: (warning|error): '; then
    exit 1
fi
