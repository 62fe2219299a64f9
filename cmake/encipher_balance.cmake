# cmake -DTOOL=velorin-tool -DROOT=<source> -DINPUT=balance.json -DOUTPUT=<file> -P encipher_balance.cmake
# Refuses a balance that does not read as a tree, then enciphers it in the ASCII form.
execute_process(COMMAND ${TOOL} --root ${ROOT} levels ${INPUT}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${INPUT}: ${err}")
endif()
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${TOOL} --root ${ROOT} encipher --ascii
                INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "enciphering ${INPUT} failed: ${err}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
