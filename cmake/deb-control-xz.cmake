# deb-control-xz.cmake: cpack's post-build step that recompresses each .deb's control archive
# with xz, as dpkg-deb does, keeping its tar and the package's other members as they are.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(work "${deb}.members")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  execute_process(COMMAND "${CPACK_KORVAN_AR}" x "${deb}" WORKING_DIRECTORY "${work}"
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT EXISTS "${work}/control.tar.gz")
    file(REMOVE_RECURSE "${work}")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_KORVAN_GZIP}" -dc control.tar.gz
                  COMMAND "${CPACK_KORVAN_XZ}" -c
                  WORKING_DIRECTORY "${work}" OUTPUT_FILE "${work}/control.tar.xz"
                  COMMAND_ERROR_IS_FATAL ANY)
  # The members in dpkg's order: the format's version first, then the control archive.
  file(REMOVE "${deb}")
  execute_process(COMMAND "${CPACK_KORVAN_AR}" rc "${deb}" debian-binary control.tar.xz data.tar.xz
                  WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()
