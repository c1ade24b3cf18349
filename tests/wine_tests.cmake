# The Windows build's tests, run under wine. No CMAKE_CROSSCOMPILING_EMULATOR:
# CMake would put wine in front of the Python runners too, and wine given a
# Linux program exits 0 without running anything. The runners run on the
# host Python and get wine as their wrapper. No valgrind and no sanitizers
# here: neither can watch a Windows program.
include(${CMAKE_CURRENT_SOURCE_DIR}/wine.cmake)
if(NOT WINE64 OR NOT WINESERVER OR NOT SETARCH)
  message(FATAL_ERROR "The Windows tests need wine64, wineserver and setarch")
endif()
find_program(TMUX tmux REQUIRED)
set(EXE $<TARGET_FILE:employee-manager>)

add_test(NAME wine.start
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/start_wine.sh ${WINESERVER} ${WINE})
add_test(NAME wine.stop COMMAND ${WINESERVER} -k)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

# wine has no winsqlite3.dll. The stand-in, a Winelib DLL over Debian's
# libsqlite3 (wineg++ from wine64-tools, libsqlite3-dev), is the ELF file
# wineg++ makes; only as system32/winsqlite3.dll of the prefix is it found
# by LOAD_LIBRARY_SEARCH_SYSTEM32, so the program's own loading code loads
# it. Installed once the prefix is up, before any test that needs it.
# Its export list, in winebuild's own format, goes to winebuild directly.
find_program(WINEGXX wineg++ REQUIRED)
set(STAND_IN ${CMAKE_CURRENT_BINARY_DIR}/winsqlite3.dll.so)
set(STAND_IN_EXPORTS ${CMAKE_CURRENT_SOURCE_DIR}/windows/winsqlite3.exports)
add_custom_command(OUTPUT ${STAND_IN}
  COMMAND ${WINEGXX} -shared -O2 -o ${CMAKE_CURRENT_BINARY_DIR}/winsqlite3.dll
          -Wb,-E,${STAND_IN_EXPORTS}
          ${CMAKE_CURRENT_SOURCE_DIR}/windows/winsqlite3.cc -lsqlite3
  DEPENDS ${STAND_IN_EXPORTS}
          ${CMAKE_CURRENT_SOURCE_DIR}/windows/winsqlite3.cc
  COMMENT "Building the winsqlite3.dll stand-in for wine")
add_custom_target(winsqlite3_stand_in ALL DEPENDS ${STAND_IN})
add_test(NAME wine.sqlite
  COMMAND ${CMAKE_COMMAND} -E copy ${STAND_IN}
          ${CMAKE_BINARY_DIR}/wine-prefix/drive_c/windows/system32/winsqlite3.dll)
set_tests_properties(wine.sqlite PROPERTIES
  FIXTURES_REQUIRED wine FIXTURES_SETUP sqlite)

add_test(NAME unit_tests COMMAND ${WINE} $<TARGET_FILE:unit_tests>)
add_test(NAME allocation_tests COMMAND ${WINE} $<TARGET_FILE:allocation_tests>)

set(WINDOWS_TESTS unit_tests allocation_tests)
foreach(transcript ${TRANSCRIPTS})
  get_filename_component(case ${transcript} NAME_WE)
  add_test(NAME transcript.${case}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/run_transcripts.py
            --windows --wrapper "${WINE_WRAPPER}" ${EXE} ${transcript})
  list(APPEND WINDOWS_TESTS transcript.${case})
endforeach()

# A few sessions typed as UTF-8 and UTF-16 scripts, with a byte-order mark
# or --encoding, read at code page 949.
add_test(NAME transcripts.encodings
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/run_transcripts.py
          --windows --encodings --wrapper "${WINE_WRAPPER}" ${EXE}
          ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/add.txt
          ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/save.txt)
list(APPEND WINDOWS_TESTS transcripts.encodings)

# The register files through the stand-in, and refused without it.
add_test(NAME register_files
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/register_files.py
          --windows --wrapper "${WINE_WRAPPER}" ${EXE} --sessions 8)
set_tests_properties(register_files PROPERTIES TIMEOUT 900)
list(APPEND WINDOWS_TESTS register_files)

add_test(NAME random_sessions
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/random_sessions.py
          --windows --wrapper "${WINE_WRAPPER}" ${EXE} --sessions 3000)
set_tests_properties(random_sessions PROPERTIES TIMEOUT 1800)

add_test(NAME windows_console
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/windows_console.py
          --wrapper "${WINE_WRAPPER}" --tmux ${TMUX} ${EXE})
# mintty's pseudo-terminal, made of named pipes by a helper of the tests.
add_executable(pty_pipes ${CMAKE_CURRENT_SOURCE_DIR}/windows/pty_pipes.cc)
target_link_options(pty_pipes PRIVATE -municode)
add_test(NAME msys_pty
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/msys_pty.py
          --wrapper "${WINE_WRAPPER}" $<TARGET_FILE:pty_pipes> ${EXE})
list(APPEND WINDOWS_TESTS msys_pty)

# The messages in the display language wine takes from the locale.
add_test(NAME messages
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/messages.py
          --windows --wrapper "${WINE_WRAPPER}" ${EXE})
list(APPEND WINDOWS_TESTS messages)

# A program that faults, run as the others are: its crash must fail the run.
add_executable(crash ${CMAKE_CURRENT_SOURCE_DIR}/windows/crash.cc)
add_test(NAME windows_crash
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/windows_crash.py
          --wrapper "${WINE_WRAPPER}" $<TARGET_FILE:crash>)
list(APPEND WINDOWS_TESTS windows_crash)

# The console again as on a Korean Windows: ANSI and OEM code page 949, and
# the display language Korean.
add_test(NAME windows_console.korean
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/windows_console.py
          --wrapper "${WINE_WRAPPER}" --tmux ${TMUX} --korean ${EXE})
list(APPEND WINDOWS_TESTS random_sessions windows_console)

set_tests_properties(wine.start wine.stop ${WINDOWS_TESTS} PROPERTIES
  ENVIRONMENT "${WINE_ENVIRONMENT}")
set(KOREAN_ENVIRONMENT ${WINE_ENVIRONMENT})
list(TRANSFORM KOREAN_ENVIRONMENT REPLACE "^LC_ALL=.*" "LC_ALL=ko_KR.UTF-8")
set_tests_properties(windows_console.korean PROPERTIES
  ENVIRONMENT "${KOREAN_ENVIRONMENT}" FIXTURES_REQUIRED wine)
set_tests_properties(${WINDOWS_TESTS} PROPERTIES FIXTURES_REQUIRED "wine;sqlite")
set_tests_properties(wine.sqlite PROPERTIES ENVIRONMENT "${WINE_ENVIRONMENT}")
