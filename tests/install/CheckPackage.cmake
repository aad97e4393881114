# cmake -P: makes the Debian package of the build into OUT and checks its control fields and
# its files.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} --config ${BUILD_DIR}/CPackConfig.cmake
    WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${out}")
endif()
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT}, found: ${debs}")
endif()

execute_process(COMMAND ${DPKG_DEB} --field ${debs} Package Version Depends Recommends
    OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT fields MATCHES "Package: tunebank\n")
    message(SEND_ERROR "package name: ${fields}")
endif()
# The libraries come from the binaries, each with the version they need; the plugins and the
# openers are named by hand.
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
foreach(dep libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6)
    if(NOT depends MATCHES "(^|, |: )${dep} \\(>= [0-9]")
        message(SEND_ERROR "Depends lacks ${dep} with a version: ${depends}")
    endif()
endforeach()
if(NOT depends MATCHES "qt6-qpa-plugins")
    message(SEND_ERROR "Depends lacks qt6-qpa-plugins: ${depends}")
endif()
if(NOT fields MATCHES "Recommends: libglib2.0-bin, xdg-utils\n")
    message(SEND_ERROR "Recommends: ${fields}")
endif()

# The changelog's latest entry is this version.
file(STRINGS ${CHANGELOG} latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^tunebank \\(${VERSION}\\) " OR NOT fields MATCHES "Version: ${VERSION}\n")
    message(SEND_ERROR "the changelog's ${latest} is not the package's version ${VERSION}")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE contents)
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(f IN LISTS expected)
    if(NOT contents MATCHES " \\./usr/${f}\n")
        message(SEND_ERROR "the package lacks /usr/${f}")
    endif()
endforeach()

# lintian finds no error; its warnings are printed.
if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --fail-on error --tag-display-limit 0 ${debs}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "lintian:\n${out}")
    if(NOT rc EQUAL 0)
        message(SEND_ERROR "lintian found errors (${rc}):\n${out}${err}")
    endif()
endif()
