# Runs tunebank-rtf as a user would and compares what it prints, byte for byte.
#   cmake -DTOOL=... -DMODE=--text|--runs -DINPUT=... [-DEXPECTED=file] [-DEXIT=n]
#         [-DEMULATOR=what runs a cross build's programs] -P RunTool.cmake
execute_process(COMMAND ${EMULATOR} ${TOOL} ${MODE} ${INPUT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT DEFINED EXIT)
    set(EXIT 0)
endif()
if(NOT code EQUAL EXIT)
    message(FATAL_ERROR "exit ${code}, expected ${EXIT}: ${err}")
endif()
if(DEFINED EXPECTED)
    file(READ ${EXPECTED} want)
    if(NOT out STREQUAL want)
        message(FATAL_ERROR "printed:\n${out}\nexpected:\n${want}")
    endif()
endif()
