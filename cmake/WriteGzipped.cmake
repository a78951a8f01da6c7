# write_gzipped(<file.gz> <text>): writes the text compressed as Debian keeps manual
# pages and change logs (best compression, no name or time stamp), for the scripts
# that write the package's documents.
function(write_gzipped output text)
    get_filename_component(name "${output}" NAME_WLE)
    set(plain "${output}.tmp/${name}")
    file(WRITE "${plain}" "${text}")
    execute_process(COMMAND gzip -9n -c "${plain}" OUTPUT_FILE "${output}" RESULT_VARIABLE status)
    file(REMOVE_RECURSE "${output}.tmp")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not write ${output}")
    endif()
endfunction()
