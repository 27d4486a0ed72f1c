#!/usr/bin/env bash
# scripts/tally: the summary line a run of scripts/test ends with, over fake
# stages (commands and a small ctest project with a passing, a failing and a
# skipped test), and its exit status.
#
#   tally_test.sh SOURCE
set -euo pipefail
tally="$1/scripts/tally"
work=$(mktemp -d "${TMPDIR:-/tmp}/tally-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(FakeStage NONE)
enable_testing()
add_test(NAME ok COMMAND true)
add_test(NAME bad COMMAND false)
add_test(NAME skip COMMAND echo "[  SKIPPED ]")
set_tests_properties(skip PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
CMAKE
cmake -S "$work" -B "$work/build" >/dev/null
fake="--test-dir $work/build"
nested="bash -c 'source $tally; tally_add passed 3; tally_add failed 1; exit 1'"

# The stages of a run | its last line | its exit status: 0, or 1 for any failure.
cases=(
  "tally_step true; tally_step true|2 passed, 0 failed|0"
  "tally_step true; tally_step false; tally_step true|1 passed, 1 failed|1"
  "tally_step true; false; tally_step true|1 passed, 1 failed|1"
  "tally_ctest $fake -E bad|1 passed, 0 failed, 1 skipped|0"
  "tally_ctest $fake; tally_step true|1 passed, 1 failed, 1 skipped|1"
  "tally_step true; tally_ctest $fake -R none|1 passed, 1 failed|1"
  "tally_step true; $nested|4 passed, 1 failed|1"
)
status=0
for c in "${cases[@]}"; do
  IFS='|' read -r stages line code <<<"$c"
  got_code=0
  got=$(bash -c "set -euo pipefail; source '$tally'; tally_begin; $stages" 2>/dev/null | tail -n 1) || got_code=1
  if [ "$got" != "$line" ] || [ "$got_code" != "$code" ]; then
    echo "'$stages': got '$got' (status $got_code), expected '$line' (status $code)" >&2
    status=1
  fi
done
# A script run alone, without a run's counts, prints nothing of them.
alone=$(env -u OMBREL_TALLY bash -c "set -euo pipefail; source '$tally'; tally_step true; tally_add passed 1")
[ -z "$alone" ] || { echo "a script alone printed '$alone'" >&2; status=1; }
exit $status
