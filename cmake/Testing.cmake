# SPDX-License-Identifier: GPL-3.0-or-later
# chatcolor_add_qt_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# A Qt Test executable registered with CTest; it runs on the offscreen platform, so it needs
# no display. Each holds the guard that fails a test on a modal window it does not answer
# (tests/support/modalguard.cpp).
function(chatcolor_add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/modalguard.cpp
        ${PROJECT_SOURCE_DIR}/tests/support/modalguard.h)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test chatcolor_options)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS widget ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
