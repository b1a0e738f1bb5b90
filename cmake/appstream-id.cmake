# appstream-id.cmake: the software centres' name of the game from the project's web address: its
# domain backwards, then korvan (https://example.org/korvan gives org.example.korvan).
# AppStream's IDs take no hyphen and no part that begins with a digit: a hyphen becomes _ and
# such a part gains a leading _, as AppStream asks (https://3d.my-games.org gives
# org.my_games._3d.korvan).
function(korvan_appstream_id homepage result)
  if(NOT homepage MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://([^@/]*@)?([A-Za-z0-9.-]+)([:/?#]|$)")
    message(FATAL_ERROR "KORVAN_HOMEPAGE \"${homepage}\" names no domain: set KORVAN_APPSTREAM_ID")
  endif()
  string(TOLOWER "${CMAKE_MATCH_2}" domain)
  string(REPLACE "-" "_" domain "${domain}")
  string(REPLACE "." ";" parts "${domain}")
  list(REVERSE parts)
  list(TRANSFORM parts REPLACE "^([0-9])" "_\\1")
  list(APPEND parts korvan)
  list(JOIN parts "." id)
  set(${result} "${id}" PARENT_SCOPE)
endfunction()
