# tunebank_warnings(target): the project's warning level on one target.
function(tunebank_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TUNEBANK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
