# Project-wide compile settings: warnings, library assertions, sanitizers.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
                    -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
if(BRINDLEMAR_WERROR)
    add_compile_options(-Werror)
endif()
add_compile_definitions(_GLIBCXX_ASSERTIONS)
if(BRINDLEMAR_SANITIZE)
    add_compile_options(-fsanitize=${BRINDLEMAR_SANITIZE} -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${BRINDLEMAR_SANITIZE})
endif()
