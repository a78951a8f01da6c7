# Writes the program's manual page from its own --help, so that the two list the same
# switches, then compresses it as Debian keeps manual pages.
# Usage: cmake -DPROGRAM=<program> -DVERSION=<version> -DDATA=<installed data folder>
#              -DOUTPUT=<page.1.gz> -P ManualPage.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/WriteGzipped.cmake")

# The text as roff shows it: backslashes and hyphens kept, no line read as a request.
function(to_roff text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(options "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Usage: VarnokStudio (.*)$")
        to_roff("${CMAKE_MATCH_1}" synopsis)
    elseif(line MATCHES "^  (.*[^ ])  +([^ ].*)$")
        to_roff("${CMAKE_MATCH_1}" switch)
        to_roff("${CMAKE_MATCH_2}" description)
        string(APPEND options ".TP\n.B ${switch}\n${description}\n")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "--help has a line the manual page cannot place: ${line}")
    endif()
endforeach()
if(synopsis STREQUAL "" OR options STREQUAL "")
    message(FATAL_ERROR "--help printed no usage or no switch")
endif()

set(page ".TH VARNOKSTUDIO 1 \"\" \"VarnokStudio ${VERSION}\" \"User Commands\"
.SH NAME
varnokstudio \\- make 2\\-D point\\-and\\-click adventure games
.SH SYNOPSIS
.B varnokstudio
${synopsis}
.SH DESCRIPTION
VarnokStudio is a desktop authoring tool for 2\\-D point\\-and\\-click adventure games and
interactive stories.
Without arguments it opens the editor on its start page; with a project file it opens
that project.
A one\\-shot switch does its job and ends without opening the editor: it exits 0 when it
succeeds and 1 when it fails, saying on one line of standard error what failed and what
to do; an argument that begins with \\- and is no switch in its place exits 2.
.SH OPTIONS
${options}.SH FILES
.TP
.I ~/.config/VarnokStudio/registry
the preference store, where the program keeps its preferences (below
.B $XDG_CONFIG_HOME
when it is set)
.TP
.I ~/Documents/VarnokStudio/
the folder the program writes for the user, in the desktop's documents folder
.RB ( $XDG_DOCUMENTS_DIR ),
or
.I ~/VarnokStudio/
when there is none:
.I Samples/
holds the user's copies of the sample projects, made the first time the start page opens
one, and
.I Library/
the library packages
.TP
.I ${DATA}/
the sample projects, the new\\-project template and the change log
")
write_gzipped("${OUTPUT}" "${page}")
