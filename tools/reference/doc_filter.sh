#!/bin/sh
# Doxygen's input filter for the public headers: the headers are written in
# plain // comments, a contract paragraph first, then a line above each call,
# record and field. This turns them into the comments Doxygen reads, without
# changing the headers: the opening paragraph becomes the file's page, a
# comment block right above a declaration its documentation, a comment after
# a field or constant on its line that field's; section rules and the
# section titles under them stay plain comments.
#   tools/reference/doc_filter.sh <header>   (Doxygen calls it; prints the filtered header)
exec awk '
  function flush(as_doc,    i) {
    for (i = 1; i <= n; i++) {
      line = block[i]
      if (as_doc) sub(/^\/\//, "///", line)
      print line
    }
    n = 0
  }
  # A backslash in a comment is text (a Windows path), not a command.
  /^[ \t]*\/\// { gsub(/\\/, "\\\\\\\\") }
  NR == 1 && /^\/\/ / {
    opening = 1
    print "/// @file"
    line = $0; sub(/^\/\/ [^:]*: ?/, "", line); print "/// " toupper(substr(line, 1, 1)) substr(line, 2)
    next
  }
  opening && /^\/\// { sub(/^\/\//, "///"); print; next }
  opening { opening = 0 }
  /^\/\/ ----------/ { flush(0); rule = !rule; print; next }
  rule && /^\/\// { print; next }
  /^[ \t]*\/\// { block[++n] = $0; next }
  {
    # A blank line, a preprocessor line or a closing brace ends a comment
    # block that documents nothing.
    flush($0 !~ /^[ \t]*$/ && $0 !~ /^[ \t]*#/ && $0 !~ /^[ \t]*}/)
    line = $0
    if (line !~ /"[^"]*\/\/[^"]*"/) sub(/;[ \t]+\/\/ /, "; ///< ", line)
    print line
  }
  END { flush(0) }
' "$1"
