# Every target of the project is built with the same warnings; CI turns them into errors.
function(quorvane_target_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
        if(QUORVANE_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor
            -Wcast-qual -Wformat=2 -Wundef -Wimplicit-fallthrough)
        if(QUORVANE_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
    if(QUORVANE_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
