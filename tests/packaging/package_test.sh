#!/usr/bin/env bash
# Checks the Debian package of the Release tree without installing it: its
# control fields, the files it holds, the extracted korvane-cli on the example
# loggers, the desktop entry and the manual pages.
# Usage: package_test.sh PACKAGE_DIR EXAMPLES_DIR VERSION
set -euo pipefail

package_dir=$1
examples=$2
version=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb=$(ls -t "$package_dir"/korvane_"$version"_*.deb 2>/dev/null | head -n 1) || true
[ -n "$deb" ] || fail "no package korvane_${version}_*.deb in $package_dir; build it with 'make package'"
echo "Checking $deb"

# Control fields: dependencies found from the binaries, ODBC drivers recommended.
info=$(dpkg-deb --info "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
[ -n "$depends" ] || fail "no Depends line in the package:"$'\n'"$info"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libodbc2; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
recommends=$(sed -n 's/^ Recommends: //p' <<<"$info")
for driver in unixodbc odbc-mdbtools; do
  grep -Eq "(^|, )$driver( |,|$)" <<<"$recommends" || fail "Recommends does not name $driver: '$recommends'"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"

# Exactly the shipped files: no benchmark, test or build leftovers.
expected="./usr/bin/korvane
./usr/bin/korvane-cli
./usr/share/applications/korvane.desktop
./usr/share/icons/hicolor/scalable/apps/korvane.svg
./usr/share/man/man1/korvane-cli.1.gz
./usr/share/man/man1/korvane.1.gz"
actual=$(cd "$root" && find . ! -type d | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the package holds"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"

# Release binaries that run from /usr/bin on any machine: no sanitizer
# runtime, no run path into a build folder, every library found.
for program in korvane korvane-cli; do
  binary=$root/usr/bin/$program
  dynamic=$(readelf -d "$binary" 2>&1) || fail "$program is not a program readelf can read:"$'\n'"$dynamic"
  if grep -Eq 'lib(a|ub|t|l)san' <<<"$dynamic"; then
    fail "$program links a sanitizer runtime; the package must come from the Release tree"
  fi
  if grep -Eq '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then
    fail "$program carries a run path: $(grep -E 'RUNPATH|RPATH' <<<"$dynamic")"
  fi
  libraries=$(ldd "$binary")
  if grep -q 'not found' <<<"$libraries"; then
    fail "$program needs libraries that are not found:"$'\n'"$(grep 'not found' <<<"$libraries")"
  fi
done

# The extracted korvane-cli prints its version and aligns the example loggers.
cli=$root/usr/bin/korvane-cli
printed=$("$cli" --version)
[ "$printed" = "korvane-cli $version" ] || fail "--version printed '$printed', expected 'korvane-cli $version'"

cp -r "$examples" "$work/examples"
cd "$work/examples"
status=0
"$cli" --labels templates/all-loggers.csv -o out.csv ./*.csv 2>log.txt || status=$?
[ "$status" -eq 0 ] || fail "korvane-cli on the example loggers exited with $status:"$'\n'"$(cat log.txt)"
[ -s out.csv ] || fail "korvane-cli wrote no out.csv"
header=$(head -n 1 out.csv | tr -d '\r')
labels=$(head -n 1 templates/all-loggers.csv | tr -d '\r')
[ "$header" = "$labels" ] || fail "out.csv header '$header' is not the template's '$labels'"
rows=$(tail -n +2 out.csv | tr -d '\r')
[ -n "$rows" ] || fail "out.csv has a header but no rows"
fields=$(awk -F, '{ print NF }' <<<"$labels")
# Every logger covers every row of the examples, so no value may be absent.
bad=$(awk -F, -v n="$fields" 'NF != n || /-999\.00/' <<<"$rows")
[ -z "$bad" ] || fail "out.csv has rows with missing or absent values:"$'\n'"$bad"
cd "$work"

# The desktop entry is valid and hands the file manager's files to the window.
entry=$root/usr/share/applications/korvane.desktop
verdict=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry:"$'\n'"$verdict"
[ -z "$verdict" ] || fail "desktop-file-validate has remarks:"$'\n'"$verdict"
grep -qx 'Exec=korvane %F' "$entry" || fail "the entry does not start 'korvane %F'"
grep -qx 'Icon=korvane' "$entry" || fail "the entry does not name the icon 'korvane'"
grep -Eq '^MimeType=(.*;)?text/csv;' "$entry" || fail "the entry does not open text/csv"
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/korvane.svg" || fail "the icon is not an SVG file"

# Both manual pages render without a single troff warning.
for page in korvane korvane-cli; do
  file=$root/usr/share/man/man1/$page.1.gz
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1.gz warns:"$'\n'"$warnings"
done

# korvane-cli's page is made from this binary's --help: every long option it
# lists is documented, beside the hand-written examples.
page=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/korvane-cli.1.gz")
for section in NAME SYNOPSIS OPTIONS EXAMPLES 'SEE ALSO'; do
  grep -qx "$section" <<<"$page" || fail "korvane-cli.1 has no $section section"
done
for option in $("$cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$page" || fail "korvane-cli.1 does not document $option"
done
grep -q "korvane-cli $version" <<<"$page" || fail "korvane-cli.1 does not name version $version"

echo "The package passes every check."
