# make package: build-package/employee-manager_<version>_<arch>.deb, through
# CPack.
# The package holds the program (stripped), its documents with a
# machine-readable copyright file, and the manual pages and changelog
# compressed as Debian wants them; dpkg-shlibdeps fills in Depends, but for
# libedit and SQLite.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME employee-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${EMPLOYEE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps employee and pay records at the console, in Korean")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "employee-manager is an interactive console program, in Korean, that keeps\n"
  "a company's employee and pay records for one run at the keyboard: regular\n"
  "staff on a monthly salary, temporary staff paid per day and sales staff\n"
  "paid a salary plus commission. Employees can be added, found by name,\n"
  "changed, listed with their computed pay, saved to a text file as a table\n"
  "and deleted. Texts are Korean in code page 949 (CP949); UTF-8 terminals\n"
  "are served in UTF-8, and answers can be piped in from a script.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};employee-manager;program;/"
  "${PROJECT_BINARY_DIR};employee-manager;debian;/")

# The architecture is asked of dpkg here, as CPack would, so that the
# package's name is known to the check below.
execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE EMPLOYEE_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE dpkg_failed)
if(dpkg_failed OR NOT EMPLOYEE_DEB_ARCH)
  message(STATUS "dpkg not found: make package will not work here")
  return()
endif()
set(EMPLOYEE_DEB employee-manager_${PROJECT_VERSION}_${EMPLOYEE_DEB_ARCH}.deb)
set(CPACK_DEBIAN_FILE_NAME ${EMPLOYEE_DEB})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${EMPLOYEE_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${EMPLOYEE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees only the libraries the program is linked with; libedit
# it loads itself, when a terminal needs the line editor, SQLite when a
# register file is opened and libpq when a register is on a server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libedit2, libsqlite3-0, libpq5")

include(CPack)

# make test-package: the built package's control fields and files.
add_custom_target(check-package
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/package_contents.py
          ${PROJECT_BINARY_DIR}/${EMPLOYEE_DEB} ${PROJECT_VERSION}
          ${EMPLOYEE_DEB_ARCH}
  VERBATIM)
