# debian-changelog.cmake: writes CHANGELOG.md in the form of a Debian changelog, one entry a
# release, each signed by the maintainer on its release date.
# cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=korvan -DVERSION=1.0.0
#       -DMAINTAINER="Name <address>" -P debian-changelog.cmake
# CHANGELOG.md holds "## VERSION (YYYY-MM-DD)" headings, newest first, each followed by "- "
# items, wrapped with lines indented by two spaces; the text before the first heading is left
# out. The newest entry must be VERSION's.

# The day of the week of a date, as Debian's changelog writes it (Zeller's congruence).
function(weekday year month day result)
  if(month LESS 3)
    math(EXPR month "${month} + 12")
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR index "(${day} + (13 * (${month} + 1)) / 5 + ${year} % 100 + (${year} % 100) / 4 + (${year} / 100) / 4 + 5 * (${year} / 100)) % 7")
  set(names Sat Sun Mon Tue Wed Thu Fri)
  list(GET names ${index} name)
  set(${result} ${name} PARENT_SCOPE)
endfunction()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS "${CHANGELOG}" lines ENCODING UTF-8)
set(text "")
set(trailer "")
set(first "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9A-Za-z.+~-]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    if(first STREQUAL "")
      set(first ${version})
    endif()
    weekday(${year} ${month} ${day} name)
    math(EXPR month_index "${month} - 1")
    list(GET months ${month_index} month_name)
    string(APPEND text "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${name}, ${CMAKE_MATCH_4} ${month_name} ${year} 00:00:00 +0000\n\n")
  elseif(first STREQUAL "")
    # The introduction above the first release.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${CHANGELOG}: a release holds only \"- \" items and their wrapped lines: ${line}")
  endif()
endforeach()
if(NOT first STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is \"${first}\", not this version, ${VERSION}")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE "${OUTPUT}" "${text}${trailer}")
