# Runs GENERATOR and fails unless its standard output equals the file EXPECTED byte for byte.
# cmake -DGENERATOR=... -DEXPECTED=... -DACTUAL=... -DREGENERATE="..." -P CompareGeneratedFile.cmake
execute_process(COMMAND ${GENERATOR} OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  # The output is kept so that the difference can be read with diff.
  file(WRITE ${ACTUAL} "${actual}")
  message(FATAL_ERROR "${EXPECTED} differs from the output of ${GENERATOR}, written to ${ACTUAL}.\n"
                      "Regenerate it with: ${REGENERATE}")
endif()
