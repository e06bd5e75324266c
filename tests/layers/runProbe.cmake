# Configures and builds one layer probe (tests/layers/CMakeLists.txt) and
# prints what CMake and the build said; the test reads that output.
#   cmake -DPROBE=name -DSOURCE=dir -DBINARY=dir -DRULES=file -DGENERATOR=… -DPREFIX=… -P runProbe.cmake
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}" -DJXC_PROBE=${PROBE}
          "-DJXC_RULES=${RULES}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "probe ${PROBE}: configuration failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY}"
  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT built EQUAL 0)
  message(FATAL_ERROR "probe ${PROBE}: build failed")
endif()
message("probe ${PROBE}: configured and built")
