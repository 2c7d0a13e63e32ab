# Builds the hit ratio test for 64-bit ARM and runs it under qemu-user:
#   cmake -DCXX=aarch64-linux-gnu-g++ -DQEMU=qemu-aarch64 -DSOURCE=repo -DBUILD=dir
#         [-DCASES_TOOL=hit_ratio_cases] -P run_hit_ratio_cross.cmake
foreach(tool CXX QEMU)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "no ${tool} for the cross test: install g++-aarch64-linux-gnu and "
                        "qemu-user (scripts/install-deps.sh test)")
  endif()
endforeach()

set(program ${BUILD}/hit_ratio_cross_aarch64)
execute_process(
  COMMAND ${CXX} -std=c++17 -O2 -Wall -Wextra -Werror -I${SOURCE}/src
          ${SOURCE}/tests/cross/hit_ratio_cross.cpp
          ${SOURCE}/src/game/game_counters.cpp
          ${SOURCE}/src/game/extended_percent.cpp
          -o ${program}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the cross build failed")
endif()

set(cases "")
if(CASES_TOOL)
  set(cases ${BUILD}/hit_ratio_cases.txt)
  execute_process(COMMAND ${CASES_TOOL} ${cases} RESULT_VARIABLE wrote)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "the native cases could not be written")
  endif()
endif()

# The cross toolchain's own C and C++ libraries, where Debian puts them.
execute_process(COMMAND ${QEMU} -L /usr/aarch64-linux-gnu ${program} ${cases} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the hit ratio on aarch64 differs from the native type")
endif()
