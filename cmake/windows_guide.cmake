# Makes the Windows package's user guide and license: guide.html from the README's user part
# (without the parts between <!-- developers --> or <!-- not windows --> marks) behind a first
# section for Windows users, and LICENSE.txt; both with CRLF line ends, as Windows' own editors
# expect.
# Usage: cmake -DSOURCE=DIR -DOUTPUT=DIR -DCMARK_GFM=PROGRAM -P windows_guide.cmake
file(READ ${SOURCE}/README.md readme)
# CMake's expressions are greedy, so each part is cut from its opening mark to the next close.
# The developers' parts and those for other systems than Windows are left out.
foreach(part "developers" "not windows")
  set(open_mark "<!-- ${part} -->")
  set(close_mark "<!-- /${part} -->\n")
  string(LENGTH "${close_mark}" close_length)
  string(FIND "${readme}" "${open_mark}" start)
  while(start GREATER -1)
    string(SUBSTRING "${readme}" 0 ${start} before)
    string(SUBSTRING "${readme}" ${start} -1 rest)
    string(FIND "${rest}" "${close_mark}" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "README.md: a ${open_mark} part is not closed")
    endif()
    math(EXPR end "${end} + ${close_length}")
    string(SUBSTRING "${rest}" ${end} -1 after)
    set(readme "${before}${after}")
    string(FIND "${readme}" "${open_mark}" start)
  endwhile()
endforeach()
# The first section opens with the title; the files the README links sit beside the guide.
string(REGEX REPLACE "^# [^\n]*\n" "" readme "${readme}")
string(REPLACE "](LICENSE)" "](LICENSE.txt)" readme "${readme}")
file(READ ${SOURCE}/docs/windows_first.md first)
file(WRITE ${OUTPUT}/guide.md "${first}${readme}")

execute_process(
  COMMAND ${CMARK_GFM} --extension table --to html ${OUTPUT}/guide.md
  OUTPUT_VARIABLE body RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmark-gfm could not make the guide")
endif()
# Each section heading gets the id its links use, made from its words as GitHub makes it.
string(REGEX MATCHALL "<h[234]>[^<]*</h[234]>" headings "${body}")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^<h([234])>([^<]*)</h[234]>$" "\\1" level "${heading}")
  string(REGEX REPLACE "^<h[234]>([^<]*)</h[234]>$" "\\1" title "${heading}")
  string(TOLOWER "${title}" slug)
  string(REGEX REPLACE "&[a-z0-9#]+;" "" slug "${slug}")
  string(REGEX REPLACE "[^a-z0-9 -]" "" slug "${slug}")
  string(REPLACE " " "-" slug "${slug}")
  string(REPLACE "${heading}" "<h${level} id=\"${slug}\">${title}</h${level}>" body "${body}")
endforeach()

set(page "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>counterpal: guide</title>
<style>
body { font-family: system-ui, sans-serif; line-height: 1.5; max-width: 52rem; margin: 1rem auto; padding: 0 1rem; color: #1b1b1b; }
code, pre { font-family: Consolas, monospace; background: #f2f2f2; }
code { overflow-wrap: anywhere; }
pre { padding: 0.5rem; white-space: pre-wrap; }
table { border-collapse: collapse; margin: 1rem 0; width: 100%; table-layout: fixed; }
th, td { border: 1px solid #bbb; padding: 0.25rem 0.5rem; vertical-align: top; text-align: left; overflow-wrap: anywhere; }
@media (max-width: 600px) { body { font-size: 0.95rem; } th, td { padding: 0.2rem; } }
img { max-width: 100%; image-rendering: pixelated; }
</style>
</head>
<body>
${body}</body>
</html>
")
foreach(name page)
  string(REPLACE "\r\n" "\n" ${name} "${${name}}")
  string(REPLACE "\n" "\r\n" ${name} "${${name}}")
endforeach()
file(WRITE ${OUTPUT}/guide.html "${page}")

file(READ ${SOURCE}/LICENSE license)
string(REPLACE "\r\n" "\n" license "${license}")
string(REPLACE "\n" "\r\n" license "${license}")
file(WRITE ${OUTPUT}/LICENSE.txt "${license}")
