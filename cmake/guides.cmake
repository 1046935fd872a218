# zm_add_guides(<program target>)
# The user guides (guides/), made into PDFs beside the program whenever a guide,
# its style or one of its screenshots changes. The screenshots are taken from
# the program itself, whenever it changes, by the tests' guide_shots tool
# (tests/tools/GuideShots.cpp) on a display and in a Wine prefix of their own
# (guides/take-shots.sh). LibreOffice Writer converts the guides: it is
# installed for the report tests' readers and needs no network.
find_program(ZM_SOFFICE NAMES soffice libreoffice REQUIRED)
include(${CMAKE_SOURCE_DIR}/guides/guides.cmake)

function(zm_add_guides target)
    set(folder ${CMAKE_SOURCE_DIR}/guides)
    set(shots ${CMAKE_BINARY_DIR}/guides/images)
    set(images)
    foreach(name ${ZM_GUIDE_SHOTS})
        list(APPEND images ${shots}/${name})
    endforeach()
    add_custom_command(
        OUTPUT ${images}
        COMMAND bash ${folder}/take-shots.sh ${CMAKE_BINARY_DIR} ${shots}
                $<TARGET_FILE:guide_shots>
        DEPENDS ${target} guide_shots ${folder}/take-shots.sh ${folder}/null-sound.asoundrc
        COMMENT "Taking the user guides' screenshots from the program"
        VERBATIM)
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
                -DWORK=${CMAKE_BINARY_DIR}/guides/pdf -DIMAGES=${shots}
                -DOUT=${CMAKE_CURRENT_BINARY_DIR} -P ${folder}/make-guides.cmake
        DEPENDS ${sources} ${images} ${folder}/guides.css ${folder}/guides.cmake
                ${folder}/make-guides.cmake
        COMMENT "Making the user guides with LibreOffice"
        VERBATIM)
    add_custom_target(${target}_guides ALL DEPENDS ${outputs})
endfunction()
