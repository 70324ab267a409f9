# Runs etabli-cli (or etabli) once and checks what it did.
#   CLI            the program
#   ARGS           its arguments, separated by "|"
#   WORK_DIR       a folder of this test's own (emptied first; TMPDIR points
#                  into it, and it must hold no working folder afterwards)
#   SETUP          a command run in WORK_DIR first, its words separated by "|"
#   STDOUT_TO      a file that receives standard output instead
#   EXIT           the expected exit status
#   STDOUT         a file that standard output must equal
#   STDOUT_REGEX   a pattern standard output must match
#   STDERR_REGEX   a pattern standard error must match
#   OUTPUT, OUTPUT_EXPECTED   a file written by the run and its expected copy
#   PDF_TEXT_REGEX a pattern the text of OUTPUT, a PDF file, must match
#                  (pdftotext -layout PDFTOTEXT)
#   NO_OUTPUT      a file that must not exist after the run
#   SREC_INFO      srec_info, which must accept OUTPUT
string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/tmp")
set(ENV{TMPDIR} "${WORK_DIR}/tmp")

if(DEFINED SETUP)
  string(REPLACE "|" ";" setup "${SETUP}")
  execute_process(COMMAND ${setup} WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE setup_status)
  if(NOT setup_status EQUAL 0)
    message(FATAL_ERROR "set-up failed: ${SETUP}")
  endif()
endif()

if(DEFINED STDOUT_TO)
  execute_process(COMMAND "${CLI}" ${args}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_FILE "${STDOUT_TO}" ERROR_VARIABLE err)
  set(out "")
else()
  execute_process(COMMAND "${CLI}" ${args}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

set(failures "")
if(NOT "${status}" STREQUAL "${EXIT}")
  string(APPEND failures "exit status ${status}, expected ${EXIT}\n")
endif()
if(DEFINED STDOUT)
  file(READ "${STDOUT}" expected)
  if(NOT out STREQUAL expected)
    file(WRITE "${WORK_DIR}/stdout.txt" "${out}")
    string(APPEND failures "standard output differs from ${STDOUT} (see ${WORK_DIR}/stdout.txt)\n")
  endif()
endif()
if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  string(APPEND failures "standard output does not match: ${STDOUT_REGEX}\n")
endif()
if(DEFINED STDERR_REGEX AND NOT err MATCHES "${STDERR_REGEX}")
  string(APPEND failures "standard error does not match: ${STDERR_REGEX}\n")
endif()
if(DEFINED OUTPUT_EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${OUTPUT_EXPECTED}" RESULT_VARIABLE differ)
  if(differ)
    string(APPEND failures "${OUTPUT} differs from ${OUTPUT_EXPECTED}\n")
  endif()
endif()
if(DEFINED SREC_INFO)
  execute_process(COMMAND "${SREC_INFO}" "${OUTPUT}" RESULT_VARIABLE srec_status
    OUTPUT_VARIABLE srec_out ERROR_VARIABLE srec_err)
  if(NOT srec_status EQUAL 0)
    string(APPEND failures "srec_info refuses ${OUTPUT}: ${srec_err}\n")
  endif()
endif()
if(DEFINED PDF_TEXT_REGEX)
  execute_process(COMMAND "${PDFTOTEXT}" -layout "${OUTPUT}" - RESULT_VARIABLE pdf_status
    OUTPUT_VARIABLE pdf_text ERROR_VARIABLE pdf_err)
  if(NOT pdf_status EQUAL 0)
    string(APPEND failures "pdftotext refuses ${OUTPUT}: ${pdf_err}\n")
  elseif(NOT pdf_text MATCHES "${PDF_TEXT_REGEX}")
    string(APPEND failures "the text of ${OUTPUT} does not match: ${PDF_TEXT_REGEX}\n--- its text ---\n${pdf_text}")
  endif()
endif()
if(DEFINED NO_OUTPUT AND EXISTS "${NO_OUTPUT}")
  string(APPEND failures "${NO_OUTPUT} exists\n")
endif()
file(GLOB left_behind "${WORK_DIR}/tmp/*")
if(left_behind)
  string(APPEND failures "working files left behind: ${left_behind}\n")
endif()

if(failures)
  get_filename_component(program "${CLI}" NAME)
  message(FATAL_ERROR "${program} ${args}\n${failures}--- standard output ---\n${out}--- standard error ---\n${err}")
endif()
