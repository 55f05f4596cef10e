#!/bin/sh
# Writes the copy of a manual page or a Markdown document that a build installs: the text
# for the build's own encoding, the text for the installed programs rather than a clone, the
# paths of the package's own doc folder and, for the README, only the user's part.
#
# Usage: select-encoding.sh ENCODING PACKAGE [--user-part] <SOURCE >COPY
#   ENCODING   CP866 or UTF-8: the encoding the programs of the build speak;
#   PACKAGE    the Debian package name: /usr/share/doc/rfstage/ becomes
#              /usr/share/doc/PACKAGE/;
#   --user-part  stop at the line that marks the developer's part, and write the paths of
#              the clone's examples (examples/...) as the installed ones
#              (/usr/share/doc/PACKAGE/examples/...).
#
# Marker lines, which are left out of the copy (in a manual page as .\" comments, in
# Markdown as <!-- --> comments):
#   encoding: CP866 only   the lines up to the next encoding marker are for the CP866 build
#                          only;
#   encoding: UTF-8 only   ... for the UTF-8 build only;
#   encoding: all          the lines that follow are for every build again;
#   where: clone only      the lines up to the next where marker are about a clone of the
#                          sources (./run, the build folders) and are not installed;
#   where: all             the lines that follow are installed again;
#   the developer's part   with --user-part, the copy ends before this line.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 CP866|UTF-8 PACKAGE [--user-part]" >&2; exit 2; }
encoding=$1 package=$2 user_part=0
case $encoding in
  CP866|UTF-8) ;;
  *) echo "$0: the encoding is CP866 or UTF-8, not $encoding" >&2; exit 2 ;;
esac
[ "${3:-}" = --user-part ] && user_part=1
LC_ALL=C awk -v encoding="$encoding" -v package="$package" -v user_part="$user_part" '
  # The text with every examples/ that starts a path (after a space, a backtick, a bracket
  # or at the start of the line) written as the installed folder.
  function installed_examples(text,    out, at) {
    out = ""
    while (match(text, /(^|[ `(])examples\//)) {
      at = (RSTART == 1 && substr(text, 1, 1) == "e") ? 0 : 1
      out = out substr(text, 1, RSTART - 1 + at) "/usr/share/doc/" package "/examples/"
      text = substr(text, RSTART + at + 9)
    }
    return out text
  }
  BEGIN { encoding_kept = 1; where_kept = 1 }
  /encoding: (CP866|UTF-8) only/ { encoding_kept = index($0, "encoding: " encoding " only") > 0; next }
  /encoding: all/ { encoding_kept = 1; next }
  /where: clone only/ { where_kept = 0; next }
  /where: all/ { where_kept = 1; next }
  /the developer.s part/ && user_part { exit }
  encoding_kept && where_kept {
    gsub("/usr/share/doc/rfstage/", "/usr/share/doc/" package "/")
    if (user_part) $0 = installed_examples($0)
    print
  }
'
