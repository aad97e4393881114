# tunebank_warnings(target): the project's warning level on one target. The program's libraries
# and the tools a user runs (src/, tools/) are also held to the warnings about implicit
# conversions and shadowed names; TUNEBANK_WERROR (the ci and sanitize presets) makes every
# warning an error.
function(tunebank_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(strict src tools)
        string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/${strict}/" at)
        if(at EQUAL 0)
            target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion -Wshadow)
        endif()
    endforeach()
    if(TUNEBANK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
