# Tests of a cross build: GoogleTest compiled from Debian's source package (googletest) with
# the same compiler, and every test program run through an emulator (Wine for Windows).
set(TUNEBANK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${TUNEBANK_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TUNEBANK_GTEST_SOURCE_DIR}: "
                        "apt-get install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# Its own CMake file names the targets GTest::gtest and GTest::gtest_main, as the installed
# package does.
add_subdirectory(${TUNEBANK_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # A Wine of the build's own: its prefix lies in the build folder, never the user's. One
    # program runs Windows programs in it, for CTest and the test scripts alike; the prefix is
    # made with the build, so that the first test does not wait for it.
    set(TUNEBANK_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-run
        CONTENT "#!/bin/sh\nexec '${PROJECT_SOURCE_DIR}/scripts/wine-run' '${TUNEBANK_WINEPREFIX}' \"$@\"\n")
    file(CHMOD ${CMAKE_BINARY_DIR}/wine-run
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    add_custom_command(OUTPUT ${TUNEBANK_WINEPREFIX}/.made
        COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --init
        COMMENT "Making the Wine prefix for the tests"
        VERBATIM)
    add_custom_target(tunebank_wineprefix ALL DEPENDS ${TUNEBANK_WINEPREFIX}/.made)
endif()
# The suites are listed when the tests run, not at build time: listing runs each program.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

if(WIN32)
    # Every program in one folder, as on a disc: a test finds the programs it starts beside it.
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
