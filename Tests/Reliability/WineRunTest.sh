#!/usr/bin/env bash
# cmake/wine-run, which runs every Windows program under wine, with a stand-in
# wine that writes down the personality it was started with and then acts out
# a start that fails (wine's error, no output) or a program that passes. Every
# start must be without address randomisation; a failed start must print
# wine's errors and the wine server's messages, a passing run only its output.
# Argument: the runner.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-wine-run-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/logs"
server_words="wineserver: the server's last words"
echo "$server_words" >"$scratch/logs/wineserver.log"
wine_error="err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018"

fail() {
  echo "FAIL ($case): $1" >&2
  cat "$scratch/out" >&2
  exit 1
}
holds() { grep -qF -- "$1" "$scratch/out" || fail "the output lacks \"$1\""; }
lacks() { ! grep -qF -- "$1" "$scratch/out" || fail "the output holds \"$1\""; }

# Runs wine-run with a stand-in wine of the given body; checks its status and
# that the stand-in started without address randomisation.
run() {
  local body=$1 expected=$2 status=0
  printf '#!/bin/sh\ncat /proc/self/personality >"%s"\n%s\n' "$scratch/personality" "$body" >"$scratch/bin/wine"
  chmod +x "$scratch/bin/wine"
  rm -f "$scratch/logs/program.exe."*
  PATH="$scratch/bin:$PATH" "$runner" "$scratch/logs" program.exe --argument >"$scratch/out" 2>&1 || status=$?
  [ "$status" -eq "$expected" ] || fail "the runner exited with $status, not $expected"
  local personality
  personality=$(cat "$scratch/personality")
  (((16#$personality) & 0x0040000)) || fail "wine started with address randomisation (personality $personality)"
}

runner=$1
case="wine does not start the program"
run "echo '$wine_error' >&2; exit 1" 1
holds "$wine_error"
holds "$server_words"

case="the program passes"
run "echo '[  PASSED  ] 1 test.'; echo '0040:err:ole:start_rpcss Failed to start RpcSs service' >&2" 0
holds "[  PASSED  ] 1 test."
lacks "RpcSs"
lacks "$server_words"
[ -z "$(find "$scratch/logs" -name 'program.exe.*')" ] || fail "the passing run left its log"
echo "wine-run started wine in one address layout and told why a start failed"
