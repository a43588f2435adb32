#!/usr/bin/env bash
# Debian's own checker on the package of this build: no error and no warning (the overrides the
# package carries say why each one is left). Skipped (77) where lintian is missing.
#   lint_test.sh <folder of the package>
set -u
command -v lintian >/dev/null || { echo "lintian missing: skipped"; exit 77; }
deb=$(ls "$1"/aligno_*.deb) || exit 1
# --tag-display-limit 0: every instance of a tag, not the first few.
lintian --fail-on error,warning --tag-display-limit 0 --info "$deb"
