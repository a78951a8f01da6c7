# The program's resources: every file <folder>/<TYPE>/<number><rest of name> is
# compiled into the target as resource TYPE, number (0 to 65535), and the
# target's generated table registers itself as the program's SResourceModule.
#
# Resources written at build time lie in the same form below the folder that the
# global property VARNOK_GENERATED_RESOURCES names; the targets that write them
# are in VARNOK_GENERATED_RESOURCE_TARGETS and their files in
# VARNOK_GENERATED_RESOURCE_FILES.
#
# Included from CMakeLists.txt it defines varnok_resources(); run with
# cmake -DFOLDER=... [-DGENERATED=...] -DOUTPUT=... -P it writes the generated source.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(VARNOK_RESOURCES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

    function(varnok_resources target folder)
        # The table of a folder is written and compiled once, however many programs link it.
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${folder}")
        string(MAKE_C_IDENTIFIER "${relative}_table" table)
        if(NOT TARGET ${table})
            file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
            get_property(generated GLOBAL PROPERTY VARNOK_GENERATED_RESOURCES)
            get_property(generatedFiles GLOBAL PROPERTY VARNOK_GENERATED_RESOURCE_FILES)
            get_property(generatedTargets GLOBAL PROPERTY VARNOK_GENERATED_RESOURCE_TARGETS)
            set(output "${CMAKE_CURRENT_BINARY_DIR}/${table}.cpp")
            add_custom_command(OUTPUT "${output}"
                COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DGENERATED=${generated}"
                        "-DOUTPUT=${output}" -P "${VARNOK_RESOURCES_SCRIPT}"
                DEPENDS ${files} ${generatedFiles} "${VARNOK_RESOURCES_SCRIPT}"
                COMMENT "Compiling the resources of ${relative}"
                VERBATIM)
            add_library(${table} OBJECT "${output}")
            target_include_directories(${table} PRIVATE "${CMAKE_SOURCE_DIR}")
            if(generatedTargets)
                add_dependencies(${table} ${generatedTargets})
            endif()
        endif()
        target_link_libraries(${target} PRIVATE ${table})
    endfunction()
    return()
endif()

cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT files)
set(sources "")
foreach(file IN LISTS files)
    list(APPEND sources "${FOLDER}/${file}")
endforeach()
if(GENERATED)
    file(GLOB_RECURSE generatedFiles RELATIVE "${GENERATED}" "${GENERATED}/*")
    list(SORT generatedFiles)
    foreach(file IN LISTS generatedFiles)
        list(APPEND files "${file}")
        list(APPEND sources "${GENERATED}/${file}")
    endforeach()
endif()
set(arrays "")
set(entries "")
set(keys "")
set(count 0)
foreach(file source IN ZIP_LISTS files sources)
    if(NOT file MATCHES "^([A-Za-z0-9_]+)/([0-9]+)[^/]*$")
        message(FATAL_ERROR "Resource ${file}: the name must be <TYPE>/<number>...")
    endif()
    set(type "${CMAKE_MATCH_1}")
    math(EXPR id "${CMAKE_MATCH_2}")
    if(id GREATER 65535)
        message(FATAL_ERROR "Resource ${file}: the number must be below 65536")
    endif()
    string(TOUPPER "${type}/${id}" key)
    if(key IN_LIST keys)
        message(FATAL_ERROR "Resource ${file}: ${type} ${id} is given twice")
    endif()
    list(APPEND keys "${key}")

    file(READ "${source}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    if(size EQUAL 0)
        string(APPEND entries "    {\"${type}\", ${id}, nullptr, 0},\n")
    else()
        # A string literal compiles far faster than a list of numbers.
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
        string(APPEND arrays "const char Resource${count}[] = \"${bytes}\";\n")
        string(APPEND entries "    {\"${type}\", ${id}, Resource${count}, ${size}},\n")
    endif()
    math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
    set(table "constinit const SResourceModule Module(nullptr, 0);")
else()
    set(table "const SRESOURCE Entries[] = {\n${entries}};\n")
    string(APPEND table "constinit const SResourceModule Module(Entries, ${count});")
endif()

file(WRITE "${OUTPUT}" "// Generated from ${FOLDER} by cmake/Resources.cmake.
#include \"core/io/SResourceModule.h\"

namespace {

${arrays}
${table}

[[maybe_unused]] const bool Registered = (SResourceModule::SetProgram(&Module), true);

} // namespace
")
