# Builds the fuzz target with clang in its own folder and runs it for a few
# seconds from the seed corpus. Fails on any finding.
#   cmake -DSOURCE=fuzz -DBUILD=DIR -DCC=clang -DCXX=clang++ -DSECONDS=N -P run_gif_fuzz.cmake
# TARGET and SEEDS choose another target of the fuzz build (default: gif_fuzz
# from seeds).
foreach(var SOURCE BUILD CXX SECONDS)
  if(NOT ${var})
    message(FATAL_ERROR "run_gif_fuzz.cmake: ${var} not given (is clang++ installed?)")
  endif()
endforeach()

set(corpus ${BUILD}/corpus)
set(artifacts ${BUILD}/)
if(NOT TARGET)
  set(TARGET gif_fuzz)
else()
  set(corpus ${BUILD}/corpus-${TARGET})
  set(artifacts ${BUILD}/${TARGET}-)
endif()
if(NOT SEEDS)
  set(SEEDS seeds)
endif()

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
file(MAKE_DIRECTORY ${corpus})
execute_process(
  COMMAND ${BUILD}/${TARGET} -max_total_time=${SECONDS} -max_len=8192 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${artifacts} ${corpus}
          ${SOURCE}/${SEEDS}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the fuzz target found a fault (see the artifact in ${BUILD})")
endif()
