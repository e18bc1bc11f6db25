#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: its name, version and
# dependencies, every program, manual page and data file in it under /usr,
# the libraries each program loads at start, and the packaged korvel's first
# steps after unpacking.
# Usage: package_test.sh <build-folder> <programs;...> <version>
set -euo pipefail
build=$(cd "$1" && pwd)
IFS=';' read -r -a programs <<<"$2"
version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$tmp"/out/*.deb)

[ "$(dpkg-deb -f "$deb" Package)" = korvel ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libpng libchafa libcairo2 libpango-1.0-0 libpangocairo-1.0-0 fonts-dejavu-core; do
  [[ $depends == *"$lib"* ]] || fail "Depends ($depends) lacks $lib"
done

{
  for p in "${programs[@]}"; do echo "./usr/bin/$p"; echo "./usr/share/man/man1/$p.1"; done
  echo ./usr/share/korvel/creep-tests.csv
  echo ./usr/share/korvel/matlpars.dat
  echo ./usr/share/korvel/matlrefs.dat
  echo ./usr/share/doc/korvel/README.md
  echo ./usr/share/doc/korvel/COPYING
} | sort >"$tmp/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$tmp/packaged"
diff -u "$tmp/expected" "$tmp/packaged" || fail "the package's files differ from the expected ones"

dpkg-deb -x "$deb" "$tmp/root"
# The picture library and the figures' Cairo and Pango are opened by the
# programs when they first show a picture or write a figure, the C++ runtime
# is linked in, and the tools that write no image go without libpng.
for p in "${programs[@]}"; do
  needed=$(readelf -d "$tmp/root/usr/bin/$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  unwanted='libchafa|libglib|libgobject|libcairo|libpango|libfontconfig|libfreetype|libstdc\+\+|libgcc_s'
  case $p in linesort | korvshell | korvshells) unwanted+='|libpng' ;; esac
  if grep -Eq "$unwanted" <<<"$needed"; then fail "$p is linked to $needed"; fi
done
mkdir "$tmp/work"
cd "$tmp/work"
version_text=$("$tmp/root/usr/bin/korvel" --version) || fail "packaged korvel --version"
[[ $version_text == "korvel (korvel suite) $version, built "* ]] || fail "packaged korvel --version: $version_text"
"$tmp/root/usr/bin/korvel" --init-data >/dev/null || fail "packaged korvel --init-data"
cmp matlpars.dat "$tmp/root/usr/share/korvel/matlpars.dat" || fail "--init-data of the packaged korvel"
echo "$(basename "$deb"): $(wc -l <"$tmp/packaged") files, $(stat -c %s "$deb") bytes; Depends: $depends"
