# zm_add_resources(<target> <rcfile>... [INCLUDES <folder>...])
# Compiles each .rc script with Wine's resource compiler into a .res in the
# binary folder and adds it to the target's sources; winegcc links .res files
# but refuses .rc scripts. The Windows build compiles the same scripts with the
# same compiler and links the results as one COFF object made by LLVM's
# llvm-cvtres, so that both builds carry identical resources. Relative paths
# are taken from the current source folder. The include path holds the script's folder, its res/ folder, the
# source tree and the INCLUDES folders, so scripts can include the headers that
# name their control ids.
find_program(ZM_WRC NAMES wrc-stable wrc REQUIRED)
if(NOT ZM_WINELIB)
    find_program(ZM_CVTRES NAMES llvm-cvtres REQUIRED)
endif()

function(zm_add_resources target)
    cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
    set(include_flags)
    set(included)
    foreach(folder ${ARG_INCLUDES})
        list(APPEND include_flags -I${folder})
        file(GLOB folder_files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.rc)
        list(APPEND included ${folder_files})
    endforeach()
    foreach(rc ${ARG_UNPARSED_ARGUMENTS})
        get_filename_component(rc_abs ${rc} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(rc_name ${rc} NAME_WE)
        get_filename_component(rc_dir ${rc_abs} DIRECTORY)
        set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res)
        # wrc writes no dependency file: a script is rebuilt when it, a header
        # beside it, a file of its res/ folder or of an INCLUDES folder changes.
        # Scripts include their images and their parts from res/ beside them.
        file(GLOB rc_headers CONFIGURE_DEPENDS ${rc_dir}/*.h ${rc_dir}/res/*)
        add_custom_command(
            OUTPUT ${res}
            COMMAND ${ZM_WRC} -I/usr/include/wine/wine/windows -I${rc_dir} -I${rc_dir}/res
                    -I${CMAKE_SOURCE_DIR} ${include_flags} -o ${res} ${rc_abs}
            DEPENDS ${rc_abs} ${rc_headers} ${included}
            COMMENT "Compiling resources ${rc_name}.rc"
            VERBATIM)
        if(ZM_WINELIB)
            # CMake knows no language for .res: it goes to the linker as it is.
            set_source_files_properties(${res} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
            target_sources(${target} PRIVATE ${res})
        else()
            get_target_property(scripts ${target} ZM_RESOURCES)
            if(NOT scripts)
                # A deferred call's arguments are read when it runs.
                cmake_language(EVAL CODE
                    "cmake_language(DEFER CALL zm_convert_resources [[${target}]])")
            endif()
            set_property(TARGET ${target} APPEND PROPERTY ZM_RESOURCES ${res})
        endif()
    endforeach()
endfunction()

# The Windows build links a program's resources as one object, converted once
# all its scripts are known: of several resource objects, mingw's linker keeps
# only the first one's, and a test program's own dialogs and strings went
# missing beside the application's.
function(zm_convert_resources target)
    get_target_property(resources ${target} ZM_RESOURCES)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.res.obj)
    add_custom_command(
        OUTPUT ${object}
        # A fixed time stamp: the same .res files make the same object.
        COMMAND ${ZM_CVTRES} /machine:x64 /timestamp:0 /out:${object} ${resources}
        DEPENDS ${resources}
        COMMENT "Converting the resources of ${target}"
        VERBATIM)
    set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${target} PRIVATE ${object})
endfunction()
