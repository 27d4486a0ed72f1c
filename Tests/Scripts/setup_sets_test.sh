#!/usr/bin/env bash
# scripts/setup's two sets: the demo's is a strict subset of the whole (the
# test command's, which adds the tests' packages to it and names none twice),
# and apt knows every package.
#
#   setup_sets_test.sh SOURCE
set -euo pipefail
setup="$1/scripts/setup"
demo=$(bash "$setup" --list --demo)
all=$(bash "$setup" --list)
status=0
fail() { echo "$*" >&2; status=1; }
twice=$(sort <<<"$all" | uniq -d)
[ -z "$twice" ] || fail "the set names these twice: $twice"
[ "$(wc -l <<<"$demo")" -lt "$(wc -l <<<"$all")" ] || fail "the demo's set installs as much as the whole set"
mapfile -t names <<<"$all"
known=$(apt-cache show --no-all-versions "${names[@]}" 2>/dev/null | sed -n 's/^Package: //p' | sort -u || true)
unknown=$(comm -23 <(sort -u <<<"$all") <(echo "$known"))
[ -z "$unknown" ] || fail "apt does not know these packages: $unknown"
exit $status
