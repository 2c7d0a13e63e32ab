# Runs one fuzz target for a few seconds from its seeds. Fails on any finding.
#   cmake -DBUILD=DIR -DTARGET=NAME -DSEEDS="DIR|DIR" -DSECONDS=N [-DMAX_LEN=N] -P run_fuzz.cmake
# The fuzz folder is built beforehand (build_fuzz.cmake), once for all targets.
foreach(var BUILD TARGET SEEDS SECONDS)
  if(NOT ${var})
    message(FATAL_ERROR "run_fuzz.cmake: ${var} not given")
  endif()
endforeach()
string(REPLACE "|" ";" SEEDS "${SEEDS}")
if(NOT MAX_LEN)
  set(MAX_LEN 8192)
endif()

# The run's own corpus grows in the build folder; the seeds stay as they are.
set(corpus ${BUILD}/corpus-${TARGET})
file(MAKE_DIRECTORY ${corpus})
execute_process(
  COMMAND ${BUILD}/${TARGET} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${BUILD}/${TARGET}- ${corpus} ${SEEDS}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${TARGET} found a fault (see the artifact in ${BUILD})")
endif()
