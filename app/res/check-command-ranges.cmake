# check-command-ranges.cmake: shows that the command checks of the id headers
# (CommandRanges.h) stop a build. Run by the build with
#     cmake -DCXX=<C++ compiler> -DRES=<app/res> -DWORK=<folder> -DSTAMP=<file> -P <this>
# It makes sure that every command a header defines is in that header's lists,
# which the checks read; that the headers compile as they are; and that each
# collision below, made in a copy of the headers, fails to compile with the
# check's own message. On success it touches STAMP; otherwise it stops the build.
cmake_minimum_required(VERSION 3.25)

# The headers whose commands CommandRanges.h ranges; any other header in RES
# that defines a command must join them.
set(headers resource.h CallScoreTreeRes.h ScoringRes.h QuestionsRes.h ReportPreviewRes.h
    ReportDialogsRes.h)
# The framework's numbers, which the rc compiler takes from here.
set(unchecked CommandRanges.h MainFrameRes.h)

# Each case: header, what to replace (a regular expression), its replacement,
# the message that must stop the compile.
set(cases
    # The hot lists' Paste back on the longest-calls report's number.
    resource.h "#define ID_HOTLIST_PASTE [0-9]+" "#define ID_HOTLIST_PASTE 33072"
    "a command of the Access Panel's trees lies outside their ranges"
    # Two hot-list commands on one number.
    resource.h "#define ID_HOTLIST_COPY [0-9]+" "#define ID_HOTLIST_COPY 33096"
    "two commands of resource.h share a number"
    # New Score Form back on the shell folder tree's Add to Shortcuts.
    ScoringRes.h "#define ID_NEW_SCORE_FORM [0-9]+" "#define ID_NEW_SCORE_FORM 32870"
    "a command of the score forms lies outside their ranges"
    # The preview's PDF document on the team report's number.
    ReportPreviewRes.h "#define ID_PREVIEW_PDF [0-9]+" "#define ID_PREVIEW_PDF 33069"
    "a command of the report preview lies outside its ranges"
    # A range of the preview grown over one of the frame's.
    CommandRanges.h "{33059, 33063}" "{33059, 33066}"
    "the report preview's routing reaches overlapping ranges")

# Sets <out> to a text naming the commands of <file> that its lists leave out:
# every ID_ name with the program's number (below 0xE000), and every IDC_ name
# numbered from 0x8000, whose clicks travel as commands do.
function(unlisted_commands file out)
    file(READ ${file} text)
    string(FIND "${text}" "namespace CommandIds" at)
    set(lists "")
    if(at GREATER -1)
        string(SUBSTRING "${text}" ${at} -1 lists)
    endif()
    string(REGEX MATCHALL "#define IDC?_[A-Z0-9_]+ (0x[0-9A-Fa-f]+|[0-9]+)" defines "${text}")
    set(missing "")
    foreach(define ${defines})
        string(REGEX REPLACE "#define ([A-Z0-9_]+) .*" "\\1" name "${define}")
        string(REGEX REPLACE ".* " "" value "${define}")
        math(EXPR value "${value}")
        if(value GREATER_EQUAL 57344 OR (name MATCHES "^IDC_" AND value LESS 32768))
            continue()
        endif()
        if(NOT lists MATCHES "[^A-Z0-9_]${name}[^A-Z0-9_]")
            string(APPEND missing " ${name}")
        endif()
    endforeach()
    set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# Compiles a source that includes every header of <dir>; sets <result> to
# the compiler's exit status and <errors> to what it printed.
function(compile_headers dir result errors)
    set(source "")
    foreach(header ${headers})
        string(APPEND source "#include \"${header}\"\n")
    endforeach()
    file(WRITE ${dir}/all-headers.cpp "${source}")
    execute_process(COMMAND ${CXX} -std=c++17 -c -fsyntax-only -o /dev/null -I${dir}
                            ${dir}/all-headers.cpp
                    RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
    set(${result} ${status} PARENT_SCOPE)
    set(${errors} "${printed}" PARENT_SCOPE)
endfunction()

file(GLOB all_headers RELATIVE ${RES} ${RES}/*.h)
foreach(header ${all_headers})
    if(header IN_LIST unchecked)
        continue()
    endif()
    unlisted_commands(${RES}/${header} missing)
    if(NOT missing STREQUAL "")
        if(header IN_LIST headers)
            message(FATAL_ERROR "${header}: commands missing from its lists:${missing}")
        endif()
        message(FATAL_ERROR "${header} defines commands (${missing} ) but CommandRanges.h "
                            "ranges none of its: add its lists and checks, and it to ${CMAKE_CURRENT_LIST_FILE}")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/as-they-are)
foreach(header ${headers} CommandRanges.h)
    file(COPY ${RES}/${header} DESTINATION ${WORK}/as-they-are)
endforeach()
compile_headers(${WORK}/as-they-are status errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the id headers do not compile as they are:\n${errors}")
endif()

set(number 0)
while(cases)
    list(POP_FRONT cases header pattern replacement expected)
    math(EXPR number "${number} + 1")
    set(dir ${WORK}/case${number})
    file(COPY ${WORK}/as-they-are/ DESTINATION ${dir})
    file(READ ${dir}/${header} text)
    string(REGEX REPLACE "${pattern}" "${replacement}" changed "${text}")
    if(changed STREQUAL text)
        message(FATAL_ERROR "case ${number}: ${header} has no \"${pattern}\" any more")
    endif()
    file(WRITE ${dir}/${header} "${changed}")
    compile_headers(${dir} status errors)
    if(status EQUAL 0)
        message(FATAL_ERROR "case ${number}: ${header} with \"${replacement}\" compiles; "
                            "the checks let the collision through")
    endif()
    string(FIND "${errors}" "static assertion failed: ${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "case ${number}: ${header} with \"${replacement}\" fails, but not "
                            "with \"${expected}\":\n${errors}")
    endif()
endwhile()

file(TOUCH ${STAMP})
