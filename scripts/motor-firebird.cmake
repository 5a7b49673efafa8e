# Makes the embedded engine's folder DST: the program's configuration (CONF), the engine's plugins
# and messages by link to the installed engine (ENGINE), and its character-set module copied,
# since the engine refuses one that it reaches through a link.
file(MAKE_DIRECTORY "${DST}/intl")
configure_file("${CONF}" "${DST}/firebird.conf" COPYONLY)
foreach(item plugins firebird.msg)
  if(NOT EXISTS "${DST}/${item}")
    file(CREATE_LINK "${ENGINE}/${item}" "${DST}/${item}" SYMBOLIC)
  endif()
endforeach()
configure_file("${ENGINE}/intl/libfbintl.so" "${DST}/intl/libfbintl.so" COPYONLY)
