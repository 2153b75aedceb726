# SPDX-License-Identifier: GPL-3.0-or-later
# Every target links chatcolor_options, so the language level, the warnings, the sanitizers and
# the include root are stated once. Sources include by path from the source root
# ("markup/color.h", "platform/field/richedit.h"), so an include line tells the layer it reaches.
add_library(chatcolor_options INTERFACE)
target_include_directories(chatcolor_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_features(chatcolor_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(chatcolor_options INTERFACE -Wall -Wextra -Wpedantic
    $<$<BOOL:${CHATCOLOR_WERROR}>:-Werror>)

if(CHATCOLOR_SANITIZE)
    set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(chatcolor_options INTERFACE ${_sanitizers})
    target_link_options(chatcolor_options INTERFACE ${_sanitizers})
else()
    # The hardening Debian builds its packages with (dpkg-buildflags): a stack protector, the
    # checked forms of the C library's calls (they need an optimised build), no format string
    # that is not a literal, and relocations made read-only once resolved at start.
    target_compile_options(chatcolor_options INTERFACE -fstack-protector-strong -Wformat
        -Werror=format-security
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    target_link_options(chatcolor_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# Fails the configuration when `target` reaches a Qt library through its link interface, so
# that the linker, not discipline, keeps platform-free code free of the user interface.
function(chatcolor_forbid_qt target)
    set(_pending ${target})
    set(_seen)
    while(_pending)
        list(POP_FRONT _pending _current)
        if(_current IN_LIST _seen)
            continue()
        endif()
        list(APPEND _seen ${_current})
        if(_current MATCHES "^Qt[0-9]*::" OR _current MATCHES "(^|/)libQt[0-9]")
            message(FATAL_ERROR "${target} must not link Qt, but reaches ${_current}")
        endif()
        if(TARGET ${_current})
            get_target_property(_type ${_current} TYPE)
            set(_props INTERFACE_LINK_LIBRARIES)
            if(NOT _type STREQUAL "INTERFACE_LIBRARY")
                list(APPEND _props LINK_LIBRARIES)
            endif()
            foreach(_prop IN LISTS _props)
                get_target_property(_libs ${_current} ${_prop})
                if(_libs)
                    foreach(_lib IN LISTS _libs)
                        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
                        list(APPEND _pending ${_lib})
                    endforeach()
                endif()
            endforeach()
        endif()
    endwhile()
endfunction()
