# Removes every file named in an install manifest (cmake -DMANIFEST=... -P),
# under $DESTDIR as the install was, then the program's own documents folder
# once it is empty. Folders shared with other programs (bin, the manual
# sections) stay.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest at ${MANIFEST}: nothing was installed from this build.")
endif()
# One path a line, in UTF-8: without the encoding, file(STRINGS) keeps only
# the ASCII runs of a line, and a Korean name is cut short.
file(STRINGS "${MANIFEST}" installed ENCODING UTF-8)
foreach(installed_file IN LISTS installed)
  set(file "$ENV{DESTDIR}${installed_file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(folder_name "${folder}" NAME)
  if(folder_name STREQUAL "employee-manager" AND IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
