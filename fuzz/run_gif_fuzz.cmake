# Builds the fuzz target with clang in its own folder and runs it for a few
# seconds from the seed corpus. Fails on any finding.
#   cmake -DSOURCE=fuzz -DBUILD=DIR -DCC=clang -DCXX=clang++ -DSECONDS=N -P run_gif_fuzz.cmake
foreach(var SOURCE BUILD CXX SECONDS)
  if(NOT ${var})
    message(FATAL_ERROR "run_gif_fuzz.cmake: ${var} not given (is clang++ installed?)")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the fuzz target failed")
endif()

# The run's own corpus grows in the build folder; the seeds stay as they are.
file(MAKE_DIRECTORY ${BUILD}/corpus)
execute_process(
  COMMAND ${BUILD}/gif_fuzz -max_total_time=${SECONDS} -max_len=8192 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${BUILD}/ ${BUILD}/corpus ${SOURCE}/seeds
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the fuzz target found a fault (see the artifact in ${BUILD})")
endif()
