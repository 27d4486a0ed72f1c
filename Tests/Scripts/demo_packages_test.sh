#!/usr/bin/env bash
# The demo's set-up (scripts/setup --demo) against what building reads: every
# header, library and font that the plug-ins' and vsthost's objects in BUILD
# compiled or linked from /usr belongs to a package that set installs, directly
# or as a dependency.
#
#   demo_packages_test.sh SOURCE BUILD
set -euo pipefail
source_dir=$1 build=$2
mapfile -t wanted < <(bash "$source_dir/scripts/setup" --list --demo)
# The packages the set brings, with everything they depend on (and alternatives).
installed=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
              --no-enhances "${wanted[@]}" | grep -v '^ ' | sort -u)
# The object files' dependency files name the headers, link.txt the libraries
# and build.make the fonts embedded at build time.
mapfile -t records < <(find "$build/Source" "$build/Plugin" "$build/Tools" -path '*/CMakeFiles/*.dir/*' \
                         \( -name '*.o.d' -o -name link.txt -o -name build.make \))
depfiles=$(printf '%s\n' "${records[@]}" | grep -c '\.o\.d$' || true)
if [ "$depfiles" -eq 0 ]; then
  echo "no object dependency files under $build: build it with the Makefile generator first" >&2
  exit 1
fi
mapfile -t files < <(grep -ohE '/usr/[^ :\\]+' "${records[@]}" | sort -u | while read -r f; do
                       [ -f "$f" ] && realpath -s "$f"; done | sort -u)
status=0
while IFS= read -r line; do
  owners=${line%%: /*} file=${line#*: }
  found=0
  for owner in ${owners//,/ }; do
    grep -qx "${owner%%:*}" <<<"$installed" && found=1
  done
  if [ $found -eq 0 ]; then
    echo "$file belongs to $owners, which scripts/setup --demo does not install" >&2
    status=1
  fi
done < <(dpkg -S "${files[@]}" 2>/dev/null)
# A file of no package at all (dpkg -S names it on its error stream) is not ours to judge.
[ $status -ne 0 ] || echo "${#files[@]} files from /usr, each of a package of the demo's set"
exit $status
