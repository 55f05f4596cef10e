#!/bin/sh
# Checks the installation and the Debian package of a configured and built build folder:
#   1. cmake --install into a temporary prefix, and the installed files against the sources
#      and the build's copies of the docs;
#   2. one transcript case of each program, run with the installed binary, and the plots of
#      the installed examples with the installed rfstage (where it and gnuplot are there);
#   3. cpack -G DEB in the build folder: the file name, the control fields (section,
#      maintainer, the computed shared-library dependencies, the conflict with the package
#      of the other encoding) and the file list;
#   4. the docs of the package name its own encoding and not the other one, and the README
#      speaks of the installed commands, not of a clone;
#   5. the same transcript of mwstage with the binary unpacked from the .deb.
# Usage: packaging/check-install.sh BUILD_DIR CP866|UTF-8
# The cmake and cpack to use may be given as CMAKE=... and CPACK=... in the environment.
# Exit status: 0 every check passed; 1 a check failed; 77 a needed tool is missing (the check
# is skipped; under CI, with CI set, a missing tool is a failure).
set -u

# The transcript case run for each program, from tests/transcripts/<program>/.
cases="mwstage:typical_run mwmult:complete_run hfstage:worked_example"

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
calculators="mwstage mwmult hfstage"

. "$(dirname "$0")/check-common.sh"

[ $# -eq 2 ] || fail "usage: $0 BUILD_DIR CP866|UTF-8"
encoding=$2
case $encoding in
  CP866) other_encoding=UTF-8  ;;
  UTF-8) other_encoding=CP866 ;;
  *) fail "the encoding is CP866 or UTF-8, not $encoding" ;;
esac
[ -f "$1/CPackConfig.cmake" ] || fail "$1 is not a configured build folder (no CPackConfig.cmake)"
build=$(cd "$1" && pwd)
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}
require "$cmake" cmake
require "$cpack" cmake
require dpkg-deb dpkg
require dpkg-shlibdeps dpkg-dev
require file file

runner=$build/tests/transcript_runner
[ -x "$runner" ] || fail "$runner is not built"

# What CPack was configured with.
cpack_value() {
  sed -n "s/^set(CPACK_$1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake" | head -n 1
}
name=$(cpack_value PACKAGE_NAME)
version=$(cpack_value PACKAGE_VERSION)
[ -n "$name" ] && [ -n "$version" ] || fail "no package name or version in CPackConfig.cmake"

work=$(mktemp -d "${TMPDIR:-/tmp}/check-install.XXXXXX") || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM

run_logged() {  # run_logged LOG COMMAND...: runs the command, shows its log if it fails
  log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "failed: $*"
  fi
}

# The transcript of a program's case, run with the given binary.
run_case() {  # run_case PROGRAM BINARY
  case_name=""
  for entry in $cases; do
    [ "${entry%%:*}" = "$1" ] && case_name=${entry#*:}
  done
  case_file=$source_dir/tests/transcripts/$1/$case_name.case
  [ -f "$case_file" ] || fail "no transcript case $case_file"
  "$runner" "$2" "$case_file" || fail "transcript $1/$case_name failed with $2"
}

# The mode of a doc file: the example scripts are run as they are, the rest is read.
doc_mode() {  # doc_mode PATH
  case $1 in
    examples/*.sh) echo -rwxr-xr-x ;;
    *) echo -rw-r--r-- ;;
  esac
}

same_file() {  # same_file EXPECTED ACTUAL
  [ -f "$2" ] || fail "not installed: $2"
  cmp -s "$1" "$2" || fail "$2 differs from $1"
}

# The docs as the build wrote them for its encoding and package.
copies=$build/packaging/doc
# The doc files copied as they are, relative to the doc folder: the files of examples/ but
# its README; the build's own copies, relative to the doc folder and to $copies.
doc_files=$(cd "$source_dir" && find examples -type f ! -path examples/README.md | LC_ALL=C sort)
doc_copies="README.md examples/README.md copyright changelog.gz"

# 1. Installation into a temporary prefix.
prefix=$work/prefix
run_logged "$work/install.log" "$cmake" --install "$build" --prefix "$prefix"
# The programs: the three calculators, and rfstage where this build has it.
programs=$calculators
[ -x "$build/rfstage/rfstage" ] && programs="$programs rfstage"
# The manual pages: one for each program that has one in man/.
pages=""
for program in $programs; do
  [ -f "$here/man/$program.1" ] && pages="$pages $program"
done
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "not installed: $prefix/bin/$program"
done
for program in $pages; do
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "not installed: $page"
  gzip -dc "$page" | cmp -s - "$copies/man/$program.1" || fail "$page is not the build's $program.1"
done
for doc in $doc_files; do
  same_file "$source_dir/$doc" "$prefix/share/doc/$name/$doc"
  mode=$(ls -l "$prefix/share/doc/$name/$doc" | cut -c1-10)
  [ "$mode" = "$(doc_mode "$doc")" ] || fail "$prefix/share/doc/$name/$doc has mode $mode"
done
for doc in $doc_copies; do
  same_file "$copies/$doc" "$prefix/share/doc/$name/$doc"
done
grep -q "Permission is hereby granted" "$prefix/share/doc/$name/copyright" ||
  fail "the copyright file lacks the licence"

# 2. One transcript of each program, with the installed binaries.
for program in $calculators; do
  run_case "$program" "$prefix/bin/$program"
done

# The plots of the examples, made as a user of the installation makes them: the installed
# script run from a folder of one's own, with the installed rfstage on the PATH.
if [ -x "$prefix/bin/rfstage" ] && command -v gnuplot >/dev/null 2>&1; then
  mkdir "$work/plots"
  (cd "$work/plots" && PATH=$prefix/bin:$PATH "$prefix/share/doc/$name/examples/sweeps/plots.sh") \
    >"$work/plots.log" 2>&1 || { cat "$work/plots.log" >&2; fail "the installed plots.sh failed"; }
  for plot in mwstage-gain.svg hfstage-angle.svg mwmult-power.svg; do
    [ -s "$work/plots/$plot" ] || fail "the installed plots.sh did not write $plot"
  done
fi

# 3. The Debian package, built in the build folder (the package itself goes to the temporary
# folder, so the build folder keeps no .deb).
run_logged "$work/cpack.log" sh -c 'cd "$1" && "$2" -G DEB -B "$3"' sh "$build" "$cpack" "$work/package"
arch=$(dpkg --print-architecture)
deb=$work/package/${name}_${version}_$arch.deb
[ -f "$deb" ] || fail "no package ${name}_${version}_$arch.deb; cpack made: $(ls "$work/package")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "package name is '$(field Package)', not '$name'"
section=$(field Section)
[ -n "$section" ] && [ "$section" != devel ] || fail "section is '$section'"
case $(field Maintainer) in
  *?' <'?*@?*'>') ;;
  *) fail "maintainer '$(field Maintainer)' is not 'Name <address>'" ;;
esac
case $(field Depends) in
  *libc6*) ;;
  *) fail "depends '$(field Depends)' lacks libc6: the shared-library dependencies were not computed" ;;
esac
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no long part"
# Each program is a bullet of the long part (dpkg-deb shows its lines indented by two).
for program in $programs; do
  field Description | grep -q "^  \* $program: " || fail "the description does not list $program"
done
case $name in
  rfstage) other_package=rfstage-cp866 ;;
  *) other_package=rfstage ;;
esac
[ "$(field Conflicts)" = "$other_package" ] || fail "conflicts '$(field Conflicts)', not '$other_package'"

dpkg-deb -c "$deb" >"$work/contents" || fail "dpkg-deb -c failed"
# Lines: mode owner size date time path; only regular files matter here.
awk '$1 ~ /^-/ { print $1, $6 }' "$work/contents" >"$work/files"
has_file() {  # has_file MODE-PATTERN PATH
  grep -q "^$1 \\./$2\$" "$work/files" || fail "the package lacks $2 (mode $1)"
}
for program in $programs; do
  has_file -rwxr-xr-x "usr/bin/$program"
done
# rfstage's web server, a program of rfstage's own, not on the PATH.
case " $programs " in
  *" rfstage "*) has_file -rwxr-xr-x "usr/libexec/rfstage/rfstage-serve" ;;
esac
for program in $pages; do
  has_file -rw-r--r-- "usr/share/man/man1/$program.1.gz"
done
for doc in $doc_files $doc_copies; do
  has_file "$(doc_mode "$doc")" "usr/share/doc/$name/$doc"
done
stray=$(awk '{ print $2 }' "$work/files" |
        grep -v -e '^\./usr/bin/' -e '^\./usr/share/man/man1/' -e "^\\./usr/share/doc/$name/" \
          -e '^\./usr/libexec/rfstage/')
[ -z "$stray" ] || fail "the package holds files outside bin, man1, libexec/rfstage and the doc folder: $stray"

dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x failed"

# 4. Every doc of the package that tells how to run the programs names the package's own
# encoding, and none names the other one as its own; the UTF-8 package sends no one to iconv.
own="speaks? $(echo "$encoding" | sed 's/-/\\\\?-/')"
other="speaks? $(echo "$other_encoding" | sed 's/-/\\\\?-/')"
docs="usr/share/doc/$name/README.md usr/share/doc/$name/examples/README.md"
for program in $calculators; do
  docs="$docs usr/share/man/man1/$program.1.gz"
done
for doc in $docs; do
  text=$(gzip -dcf "$work/unpacked/$doc") || fail "cannot read $doc"
  printf '%s\n' "$text" | grep -q -E "$own" || fail "$doc does not say that it speaks $encoding"
  if printf '%s\n' "$text" | grep -E "$other"; then
    fail "$doc says that it speaks $other_encoding"
  fi
  if [ "$encoding" = UTF-8 ] && printf '%s\n' "$text" | grep -F iconv; then
    fail "$doc of the UTF-8 package sends the user to iconv"
  fi
done

# The installed READMEs speak of the installed commands and files, not of a clone: no ./run,
# no build folder, and every examples/ of the README is the installed folder.
for readme in README.md examples/README.md; do
  if grep -n -E '\./run|build/|clone' "$work/unpacked/usr/share/doc/$name/$readme"; then
    fail "the installed $readme tells of a clone (the lines above)"
  fi
done
readme=$work/unpacked/usr/share/doc/$name/README.md
if sed "s|/usr/share/doc/$name/examples/||g" "$readme" | grep -n 'examples/'; then
  fail "the installed README names examples/ outside /usr/share/doc/$name/ (the lines above)"
fi

# 5. The packaged binary runs (it is stripped on the way into the package).
run_case mwstage "$work/unpacked/usr/bin/mwstage"

echo "$0: the installation and $(basename "$deb") are as they should be"
