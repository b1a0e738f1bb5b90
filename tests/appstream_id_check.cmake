# appstream_id_check.cmake: the AppStream ID that a build derives from its homepage, for the
# addresses a packager may give: each domain backwards, then korvan, in AppStream's own form.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/appstream-id.cmake)
foreach(case
    "https://korvan.invalid=invalid.korvan.korvan"
    "https://example.org/korvan=org.example.korvan"
    "http://Korvan.Example.ORG:8080/=org.example.korvan.korvan"
    "https://user@games.example.net/draughts?x=1=net.example.games.korvan"
    "https://3d.my-games.org=org.my_games._3d.korvan")
  string(FIND "${case}" "=" split REVERSE)
  string(SUBSTRING "${case}" 0 ${split} homepage)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${case}" ${split} -1 expected)
  korvan_appstream_id("${homepage}" id)
  if(NOT id STREQUAL expected)
    message(FATAL_ERROR "${homepage} gives ${id}, not ${expected}")
  endif()
endforeach()
