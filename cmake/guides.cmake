# zm_add_guides(<program target>)
# The user guides (guides/), made into PDFs beside the program whenever a guide,
# its style or one of its screenshots changes. LibreOffice Writer converts them:
# it is installed for the report tests' readers and needs no network.
find_program(ZM_SOFFICE NAMES soffice libreoffice REQUIRED)
include(${CMAKE_SOURCE_DIR}/guides/guides.cmake)

function(zm_add_guides target)
    set(folder ${CMAKE_SOURCE_DIR}/guides)
    file(GLOB images CONFIGURE_DEPENDS ${folder}/images/*)
    set(sources)
    set(outputs)
    set(pairs ${ZM_GUIDES})
    while(pairs)
        list(POP_FRONT pairs source name)
        list(APPEND sources ${folder}/${source})
        list(APPEND outputs "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    endwhile()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -DSOFFICE=${ZM_SOFFICE}
                -DPROFILE=${CMAKE_BINARY_DIR}/guides/libreoffice-profile
                -DWORK=${CMAKE_BINARY_DIR}/guides/pdf -DOUT=${CMAKE_CURRENT_BINARY_DIR}
                -P ${folder}/make-guides.cmake
        DEPENDS ${sources} ${images} ${folder}/guides.cmake ${folder}/make-guides.cmake
        COMMENT "Making the user guides with LibreOffice"
        VERBATIM)
    add_custom_target(${target}_guides ALL DEPENDS ${outputs})
endfunction()
