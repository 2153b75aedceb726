# SPDX-License-Identifier: GPL-3.0-or-later
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)

# chatcolor_write_metainfo(<template> <output> <screenshot-url>)
# Writes the software-centre description from its template, with the project's version as its
# release on the date of the changelog's latest entry. Software centres accept only a web
# address for a screenshot, so the screenshot entry is written only when there is one to name.
function(chatcolor_write_metainfo template output screenshot_url)
    chatcolor_read_release(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/changelog.in _version
        CHATCOLOR_RELEASE_DATE)
    set(CHATCOLOR_METAINFO_SCREENSHOTS "")
    if(screenshot_url)
        if(NOT screenshot_url MATCHES "^https?://")
            message(FATAL_ERROR "The screenshot address must be an http or https address: ${screenshot_url}")
        endif()
        string(CONCAT CHATCOLOR_METAINFO_SCREENSHOTS
            "  <screenshots>\n"
            "    <screenshot type=\"default\">\n"
            "      <caption>A line of Korean and Latin text, partly coloured red</caption>\n"
            "      <caption xml:lang=\"ko\">일부를 빨간색으로 칠한 한글과 영문 한 줄</caption>\n"
            "      <image>${screenshot_url}</image>\n"
            "    </screenshot>\n"
            "  </screenshots>\n")
    endif()
    configure_file(${template} ${output} @ONLY)
endfunction()
