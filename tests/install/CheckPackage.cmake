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

execute_process(COMMAND ${DPKG_DEB} --field ${debs} Package Depends
    OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT fields MATCHES "Package: tunebank\n")
    message(SEND_ERROR "package name: ${fields}")
endif()
foreach(dep libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins)
    if(NOT fields MATCHES "Depends:.*${dep}")
        message(SEND_ERROR "Depends lacks ${dep}: ${fields}")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE contents)
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(f IN LISTS expected)
    if(NOT contents MATCHES " \\./usr/${f}\n")
        message(SEND_ERROR "the package lacks /usr/${f}")
    endif()
endforeach()
