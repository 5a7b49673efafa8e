# Copies SRC to DST when DST does not exist, and leaves DST readable and writable by its owner
# only (it holds the connection's password), an existing one included.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
file(CHMOD "${DST}" PERMISSIONS OWNER_READ OWNER_WRITE)
