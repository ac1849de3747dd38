#!/bin/sh
# The compiler and linker launcher of the optimised build's check: runs the
# command it is given (through ccache when that comes first) and keeps what
# the command said beside its output file, as OUTPUT.said. Ninja compiles a
# unit only when it changed, so a unit that warned in an earlier run is not
# compiled again and its warnings would go unseen: the check reads every
# .said file of the build, those of this run and of every run before it.
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
[ -n "$out" ] || exec "$@"
"$@" 2>"$out.said.part"
rc=$?
cat "$out.said.part" >&2
mv -f "$out.said.part" "$out.said"
exit $rc
