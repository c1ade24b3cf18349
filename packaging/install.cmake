# What `cmake --install` puts where: the program, its manual pages in English
# and Korean, and its documents, the Korean user guide among them. The Debian
# package takes the program and its licence with the compressed pages, guide
# and changelog Debian wants (component "debian", never installed unless
# asked for by name), so a plain install stays plain. The package's program
# is built with Debian's hardening flags (make package); what is left of the
# toolchain's notes in .comment goes on the way into the package.
include(GNUInstallDirs)

set(EMPLOYEE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/employee-manager)
# The pages name the version, so they are filled in like the code's header.
set(EMPLOYEE_PAGE_DIRS man1 ko/man1)
set(EMPLOYEE_PAGES)
foreach(source man/employee-manager.1.in man/ko/employee-manager.1.in)
  string(REGEX REPLACE "[.]in$" "" page ${PROJECT_BINARY_DIR}/${source})
  configure_file(${source} ${page} @ONLY)
  list(APPEND EMPLOYEE_PAGES ${page})
endforeach()

install(TARGETS employee-manager RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT program)
install(FILES NEWS.md packaging/copyright DESTINATION ${EMPLOYEE_DOCDIR}
        COMPONENT program)
# The licence is in the copyright file too, so Debian wants it only there,
# and the package has the user guide instead of the README. The guide is the
# one the Windows zip carries, here with LF line ends and no byte order mark.
set(EMPLOYEE_GUIDE ${PROJECT_BINARY_DIR}/guide/사용설명서.txt)
configure_file(guide/사용설명서.txt.in ${EMPLOYEE_GUIDE} @ONLY)
install(FILES README.md LICENSE ${EMPLOYEE_GUIDE}
        DESTINATION ${EMPLOYEE_DOCDIR} COMPONENT uncompressed)
foreach(page dir IN ZIP_LISTS EMPLOYEE_PAGES EMPLOYEE_PAGE_DIRS)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir}
          COMPONENT uncompressed)
endforeach()

# gzip -9n: best compression, and no name or time stamp, so the same page
# always gives the same bytes.
function(add_gzipped source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

set(EMPLOYEE_GZIPPED ${PROJECT_BINARY_DIR}/gzipped)
add_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog
            ${EMPLOYEE_GZIPPED}/changelog.gz)
add_gzipped(${EMPLOYEE_GUIDE} ${EMPLOYEE_GZIPPED}/사용설명서.txt.gz)
set(gzipped_files ${EMPLOYEE_GZIPPED}/changelog.gz
    ${EMPLOYEE_GZIPPED}/사용설명서.txt.gz)
install(FILES ${gzipped_files} DESTINATION ${EMPLOYEE_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
foreach(page dir IN ZIP_LISTS EMPLOYEE_PAGES EMPLOYEE_PAGE_DIRS)
  set(gzipped ${EMPLOYEE_GZIPPED}/${dir}/employee-manager.1.gz)
  add_gzipped(${page} ${gzipped})
  list(APPEND gzipped_files ${gzipped})
  install(FILES ${gzipped} DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir}
          COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
add_custom_target(gzipped_documents ALL DEPENDS ${gzipped_files})
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/employee-manager\"
  COMMAND_ERROR_IS_FATAL ANY)" COMPONENT debian EXCLUDE_FROM_ALL)

# make uninstall: removes what the last install wrote, by its manifest.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND}
          -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake
  VERBATIM)
