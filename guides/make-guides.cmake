# cmake -DSOFFICE=... -DPROFILE=... -DWORK=... -DOUT=... -P make-guides.cmake
# Converts every guide of this folder to PDF in one LibreOffice start (its
# start-up takes most of the time) and puts each under its file name into OUT.
# LibreOffice runs headless with a profile of the build's own, so that builds
# of other folders and a user's own LibreOffice do not meet it.
include(${CMAKE_CURRENT_LIST_DIR}/guides.cmake)

set(sources)
set(pairs ${ZM_GUIDES})
while(pairs)
    list(POP_FRONT pairs source target)
    list(APPEND sources ${CMAKE_CURRENT_LIST_DIR}/${source})
endwhile()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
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
