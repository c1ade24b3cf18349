# How every Windows test and check runs wine: the command and the
# environment, shared by tests/wine_tests.cmake and packaging/windows.cmake.
#
# The loader itself, not Debian's wine script, which warns about wine32 on
# standard error; and without address space randomization, which now and then
# puts a library where wine must map its shared user data (the run then fails
# at start with status 1 and says nothing).
find_program(WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(WINESERVER wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SETARCH setarch)
set(WINE ${SETARCH} -R ${WINE64})
string(JOIN " " WINE_WRAPPER ${WINE})

# A prefix of the build's own. wine turns Windows file names into Linux ones
# through the locale, so a Korean name needs a UTF-8 one. A new prefix hands
# an unhandled exception to winedbg, which writes a backtrace to the
# program's standard output, and the crashed program ends with status 0;
# with winedbg disabled it ends with the exception's code, so a crash fails
# its test.
set(WINE_ENVIRONMENT
  WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix
  WINEDEBUG=-all
  WINEDLLOVERRIDES=winedbg.exe=d
  LC_ALL=C.UTF-8
  DISPLAY=
)
