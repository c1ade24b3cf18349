# What `cmake --install` puts where: the program, its manual pages in English
# and Korean, and its documents. The Debian package takes the same files plus
# the compressed forms Debian wants (component "debian", never installed
# unless asked for by name), so a plain install stays plain.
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
install(FILES README.md NEWS.md LICENSE packaging/copyright
        DESTINATION ${EMPLOYEE_DOCDIR} COMPONENT program)
foreach(page dir IN ZIP_LISTS EMPLOYEE_PAGES EMPLOYEE_PAGE_DIRS)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir}
          COMPONENT pages)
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
set(gzipped_files ${EMPLOYEE_GZIPPED}/changelog.gz)
install(FILES ${EMPLOYEE_GZIPPED}/changelog.gz DESTINATION ${EMPLOYEE_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
foreach(page dir IN ZIP_LISTS EMPLOYEE_PAGES EMPLOYEE_PAGE_DIRS)
  set(gzipped ${EMPLOYEE_GZIPPED}/${dir}/employee-manager.1.gz)
  add_gzipped(${page} ${gzipped})
  list(APPEND gzipped_files ${gzipped})
  install(FILES ${gzipped} DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir}
          COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
add_custom_target(gzipped_documents ALL DEPENDS ${gzipped_files})

# make uninstall: removes what the last install wrote, by its manifest.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND}
          -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake
  VERBATIM)
