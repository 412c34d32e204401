# Makes the manual's PDF from its groff source in two passes: the first lays the
# document out to learn the page of every heading, the second prints it with the
# table of contents (defined by a small file read before the source). The body's
# pages are numbered from 1 after the contents, so the contents' own length does
# not move them. Any warning of groff fails the build: the source stays clean.
#
#   cmake -DGROFF=groff -DSOURCE=manual.ms -DOUTPUT=out.pdf -DWORK_DIR=dir -P BuildManual.cmake
foreach(variable GROFF SOURCE OUTPUT WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "BuildManual.cmake: ${variable} is not set")
    endif()
endforeach()

set(groff_command "${GROFF}" -ms -t -p -Tpdf -dpaper=a4 -P-pa4 -ww)

# The source announces each heading on the error stream as "TOC level number page title".
function(run_groff pass inputs output_file result_errors)
    execute_process(
        COMMAND ${groff_command} ${inputs}
        OUTPUT_FILE "${output_file}"
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)

    string(REGEX REPLACE "(^|\n)TOC [^\n]*" "" warnings "${errors}")
    string(STRIP "${warnings}" warnings)

    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "groff failed on the manual (${pass}, status ${status}):\n${warnings}")
    endif()

    set(${result_errors} "${errors}" PARENT_SCOPE)
endfunction()

run_groff("first pass" "${SOURCE}" "${WORK_DIR}/manual-first-pass.pdf" headings)

set(toc ".de TOCDATA\n")
string(REPLACE "\n" ";" lines "${headings}")
foreach(line IN LISTS lines)
    if(line MATCHES "^TOC ([0-9]+) ([^ ]+) ([0-9]+) (.*)$")
        string(APPEND toc ".TOCLINE ${CMAKE_MATCH_1} \"${CMAKE_MATCH_2}\" \"${CMAKE_MATCH_4}\" ${CMAKE_MATCH_3}\n")
    endif()
endforeach()
string(APPEND toc "..\n")
file(WRITE "${WORK_DIR}/manual-contents.ms" "${toc}")

run_groff("second pass" "${WORK_DIR}/manual-contents.ms;${SOURCE}" "${WORK_DIR}/manual.pdf.part" ignored)
file(RENAME "${WORK_DIR}/manual.pdf.part" "${OUTPUT}")
file(REMOVE "${WORK_DIR}/manual-first-pass.pdf")
