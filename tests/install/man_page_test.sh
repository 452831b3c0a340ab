#!/usr/bin/env bash
# Formats the manual page as man does and fails on any warning (groff reports unknown macros,
# bad escapes and lines it cannot break to stderr), then checks that it has the sections named
# after it.
#   man_page_test.sh PAGE SECTION...
set -euo pipefail
page=$1
shift
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
for section in "$@"; do
  grep -q "^\.SH $section\$" "$page" || { echo "no section $section"; exit 1; }
done
echo "manual page: ok"
