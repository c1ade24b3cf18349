# The Windows release: make windows-package gives
# employee-manager-<version>-windows-x64.zip, through CPack, with the
# stripped program (its version information and manifest inside), the
# Korean user guide and the licence, both as Notepad reads them: CR LF line
# ends, and the guide UTF-8 with a byte order mark. The zip is made under a
# UTF-8 locale, so the guide's Korean name is stored as UTF-8 and flagged so.
enable_language(RC)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE EMPLOYEE_COPYRIGHT
     REGEX "^Copyright " LIMIT_COUNT 1)
set(EMPLOYEE_MANIFEST ${PROJECT_BINARY_DIR}/windows/employee-manager.manifest)
configure_file(packaging/windows/employee-manager.manifest.in
               ${EMPLOYEE_MANIFEST} @ONLY)
configure_file(packaging/windows/employee-manager.rc.in
               ${PROJECT_BINARY_DIR}/windows/employee-manager.rc @ONLY)
target_sources(employee-manager PRIVATE
               ${PROJECT_BINARY_DIR}/windows/employee-manager.rc)
# windres knows nothing of the manifest it embeds.
set_property(SOURCE ${PROJECT_BINARY_DIR}/windows/employee-manager.rc
             APPEND PROPERTY OBJECT_DEPENDS ${EMPLOYEE_MANIFEST})

# `text`'s LF line ends as CR LF, the byte order mark in front if `bom`.
function(write_windows_text text output bom)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(bom)
    string(ASCII 239 187 191 mark)
    string(PREPEND text "${mark}")
  endif()
  file(WRITE ${output} "${text}")
endfunction()

set(EMPLOYEE_RELEASE ${PROJECT_BINARY_DIR}/release)
configure_file(guide/사용설명서.txt.in ${PROJECT_BINARY_DIR}/guide/사용설명서.txt
               @ONLY)
file(READ ${PROJECT_BINARY_DIR}/guide/사용설명서.txt guide)
write_windows_text("${guide}" ${EMPLOYEE_RELEASE}/사용설명서.txt ON)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
write_windows_text("${license}" ${EMPLOYEE_RELEASE}/LICENSE.txt OFF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE)

install(TARGETS employee-manager RUNTIME DESTINATION . COMPONENT program)
install(FILES ${EMPLOYEE_RELEASE}/사용설명서.txt ${EMPLOYEE_RELEASE}/LICENSE.txt
        DESTINATION . COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME employee-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(EMPLOYEE_ZIP_NAME employee-manager-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_FILE_NAME ${EMPLOYEE_ZIP_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};employee-manager;program;/")
include(CPack)

# make test-windows-package: the zip unpacked and read as Windows reads it,
# and its program run under wine as the tests run it.
include(${PROJECT_SOURCE_DIR}/tests/wine.cmake)
add_custom_target(check-windows-package
  COMMAND ${CMAKE_COMMAND} -E env ${WINE_ENVIRONMENT}
          python3 ${PROJECT_SOURCE_DIR}/tests/windows_package.py
          --wine "${WINE_WRAPPER}" --wineserver ${WINESERVER}
          ${PROJECT_BINARY_DIR}/${EMPLOYEE_ZIP_NAME}.zip ${PROJECT_VERSION}
  VERBATIM)
