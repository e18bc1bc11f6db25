#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user would, checks that
# exactly the expected files are there, and makes a fresh user's first
# steps with the installed korvel: --version, --init-data in an empty
# folder (and again, which must refuse), and a fast run of COPPER.
# Usage: install_test.sh <build-folder> <source-folder> <programs;...>
set -euo pipefail
build=$1
source=$2
IFS=';' read -r -a programs <<<"$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

{
  for p in "${programs[@]}"; do echo "bin/$p"; echo "share/man/man1/$p.1"; done
  echo share/korvel/creep-tests.csv
  echo share/korvel/matlpars.dat
  echo share/korvel/matlrefs.dat
  echo share/doc/korvel/README.md
  echo share/doc/korvel/COPYING
} | sort >"$tmp/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/installed"
diff -u "$tmp/expected" "$tmp/installed" || fail "the installed files differ from the expected ones"

korvel=$prefix/bin/korvel
version_text=$("$korvel" --version) || fail "korvel --version"
[[ $version_text == "korvel (korvel suite) "* ]] || fail "korvel --version: $version_text"

mkdir "$tmp/work"
cd "$tmp/work"
"$korvel" --init-data >init.log || { cat init.log; fail "korvel --init-data in an empty folder"; }
for f in matlpars.dat matlrefs.dat creep-tests.csv; do
  cmp "$f" "$source/data/$f" || fail "$f is not a copy of the shipped one"
  grep -q "^Copied $prefix/share/korvel/$f to $f\$" init.log || { cat init.log; fail "the report of $f"; }
done

echo "my own data" >matlrefs.dat.mine
cp matlrefs.dat.mine matlrefs.dat
status=0
"$korvel" --init-data >again.log || status=$?
[ "$status" -eq 4 ] || fail "--init-data over existing files: exit code $status, not 4"
grep -q "^matlpars.dat exists here already" again.log || { cat again.log; fail "the refusal does not name the file"; }
cmp matlrefs.dat matlrefs.dat.mine || fail "--init-data overwrote a data file"
cp "$source/data/matlrefs.dat" matlrefs.dat

status=0
"$korvel" COPPER /f --plot=copper.png </dev/null >copper.log 2>&1 || status=$?
[ "$status" -eq 0 ] || { tail -n 20 copper.log; fail "fast run of COPPER: exit code $status"; }
[ "$(head -c 4 copper.png | tail -c 3)" = PNG ] || fail "copper.png is not a PNG image"
echo "installed into a temporary prefix: $(wc -l <"$tmp/installed") files, first steps work"
