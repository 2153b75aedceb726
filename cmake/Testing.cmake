# SPDX-License-Identifier: GPL-3.0-or-later
# The variables by which whoever runs the tests from a desktop session changes how Qt scales,
# places and draws windows: a scale factor, a font resolution, a style or a platform theme (the
# GTK theme ends a program that has no X display). Widget tests expect what a machine without a
# desktop gives, as CI has it.
set(CHATCOLOR_DESKTOP_VARIABLES QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR
    QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
    QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI QT_USE_PHYSICAL_DPI QT_IM_MODULE)

# chatcolor_clear_desktop_environment()
# Unsets, for each test of the current directory, the variables of CHATCOLOR_DESKTOP_VARIABLES
# that the test does not set itself.
function(chatcolor_clear_desktop_environment)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test ${tests})
        get_test_property(${test} ENVIRONMENT environment)
        set(unset)
        foreach(variable ${CHATCOLOR_DESKTOP_VARIABLES})
            if(NOT "${environment}" MATCHES "(^|;)${variable}=")
                list(APPEND unset "${variable}=unset:")
            endif()
        endforeach()
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${unset})
    endforeach()
endfunction()

# chatcolor_add_qt_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# A Qt Test executable registered with CTest; it runs on the offscreen platform, so it needs
# no display. Each holds the guard that fails a test on a modal window it does not answer
# (tests/support/modalguard.cpp). Once the directory is read, its tests lose the desktop's
# variables (chatcolor_clear_desktop_environment), those registered again with other settings too.
function(chatcolor_add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/modalguard.cpp
        ${PROJECT_SOURCE_DIR}/tests/support/modalguard.h)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test chatcolor_options)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS widget ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    cmake_language(DEFER GET_CALL_IDS deferred)
    if(NOT chatcolor_clear_desktop_environment IN_LIST deferred)
        cmake_language(DEFER ID chatcolor_clear_desktop_environment
            CALL chatcolor_clear_desktop_environment)
    endif()
endfunction()
