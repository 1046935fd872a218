# cmake -DSOFFICE=... -DPROFILE=... -DWORK=... -DIMAGES=... -DOUT=... -P make-guides.cmake
# Converts every guide of this folder, with the screenshots of IMAGES as its
# images/, to PDF in one LibreOffice start (its start-up takes most of the
# time) and puts each under its file name into OUT. LibreOffice runs headless
# with a profile of the build's own, so that builds of other folders and a
# user's own LibreOffice do not meet it.
include(${CMAKE_CURRENT_LIST_DIR}/guides.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/html)
file(COPY ${IMAGES}/ DESTINATION ${WORK}/html/images)
# The guides share one style sheet, which a browser reads through each guide's
# link; LibreOffice is given it inside the guide. LibreOffice also shows an
# image with a width alone at its own size, wider than the page for a
# screenshot of the main window: each image of a guide gets the height that
# keeps its screenshot's proportions, read from the PNG header.
function(prepare_guide html_in html_out)
    file(READ ${html_in} html)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/guides.css css)
    set(link "<link rel=\"stylesheet\" href=\"guides.css\">")
    string(FIND "${html}" "${link}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${html_in} does not link guides.css")
    endif()
    string(REPLACE "${link}" "<style>\n${css}</style>" html "${html}")
    string(REGEX MATCHALL "<img src=\"images/[^\"]+\" width=\"[0-9]+\"" tags "${html}")
    foreach(tag ${tags})
        string(REGEX REPLACE ".*images/([^\"]+)\" width=\"([0-9]+)\"" "\\1;\\2" parts "${tag}")
        list(GET parts 0 name)
        list(GET parts 1 width)
        file(READ ${WORK}/html/images/${name} header LIMIT 24 HEX)
        string(SUBSTRING "${header}" 32 8 pngWidth)
        string(SUBSTRING "${header}" 40 8 pngHeight)
        math(EXPR height "${width} * 0x${pngHeight} / 0x${pngWidth}")
        string(REPLACE "${tag}" "${tag} height=\"${height}\"" html "${html}")
    endforeach()
    file(WRITE ${html_out} "${html}")
endfunction()

set(sources)
set(pairs ${ZM_GUIDES})
while(pairs)
    list(POP_FRONT pairs source target)
    prepare_guide(${CMAKE_CURRENT_LIST_DIR}/${source} ${WORK}/html/${source})
    list(APPEND sources ${WORK}/html/${source})
endwhile()
execute_process(
    COMMAND ${SOFFICE} -env:UserInstallation=file://${PROFILE} --headless --norestore
            "--infilter=HTML (StarWriter)" --convert-to pdf:writer_pdf_Export
            --outdir ${WORK} ${sources}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 600)

set(pairs ${ZM_GUIDES})
while(pairs)
    list(POP_FRONT pairs source target)
    get_filename_component(name ${source} NAME_WE)
    set(pdf ${WORK}/${name}.pdf)
    # LibreOffice ends with status 0 also when it could not convert a file:
    # the file itself tells ("%PDF").
    set(head "")
    if(EXISTS ${pdf})
        file(READ ${pdf} head LIMIT 4 HEX)
    endif()
    if(NOT head STREQUAL "25504446")
        message(FATAL_ERROR "LibreOffice made no PDF of ${source} (status ${status}):\n${output}")
    endif()
    file(COPY_FILE ${pdf} "${OUT}/${target}")
endwhile()
