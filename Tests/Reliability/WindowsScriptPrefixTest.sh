#!/usr/bin/env bash
# scripts/test-windows stops only the wine server of its own private prefix.
# A copy of it runs with stand-ins: a set-up step and build tools that succeed,
# an Xvfb that never names a display, a sleep that returns at once, and wine
# tools that write down the prefix they were given. The script then fails
# before wine starts, and its clean-up must leave the wine server of the
# caller's prefix alone, whether the caller set WINEPREFIX or uses the default.
# Argument: the script.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-prefix-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/root/scripts" "$scratch/bin" "$scratch/tmp" "$scratch/home"
cp "$1" "$scratch/root/scripts/test-windows"
cp "$(dirname "$1")/tally" "$scratch/root/scripts/tally"
echo 'exit 0' >"$scratch/root/scripts/setup"
for tool in cmake ctest sleep; do printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/Xvfb"
for tool in wine wineserver; do
  # shellcheck disable=SC2016  # the stand-in expands WINEPREFIX when it runs
  printf '#!/bin/sh\necho "%s ${WINEPREFIX-(default)}" >>"%s"\n' "$tool" "$scratch/wine.log" >"$scratch/bin/$tool"
done
chmod +x "$scratch/bin/"*

fail() {
  echo "FAIL ($caller): $1" >&2
  [ -f "$scratch/out" ] && cat "$scratch/out" >&2
  exit 1
}

# The caller's environment comes as env arguments.
for caller in "WINEPREFIX=$scratch/caller-prefix" "-u WINEPREFIX"; do
  : >"$scratch/wine.log"
  # shellcheck disable=SC2086  # the caller's env arguments are meant to split
  if env $caller HOME="$scratch/home" PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" \
    bash "$scratch/root/scripts/test-windows" >"$scratch/out" 2>&1; then
    fail "the script succeeded without an X server"
  fi
  grep -q "Xvfb did not start" "$scratch/out" || fail "the script did not fail where it was made to"
  while read -r tool prefix; do
    case "$prefix" in
      "$scratch/tmp/ombrel-windows."*/prefix) ;;
      *) fail "$tool ran with the prefix $prefix, not the script's own" ;;
    esac
  done <"$scratch/wine.log"
done
echo "test-windows stopped no wine server but its own"
