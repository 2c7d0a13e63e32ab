# Configures and builds the fuzz folder with clang in a folder of its own.
#   cmake -DSOURCE=fuzz -DBUILD=DIR -DCXX=clang++ -P build_fuzz.cmake
foreach(var SOURCE BUILD CXX)
  if(NOT ${var})
    message(FATAL_ERROR "build_fuzz.cmake: ${var} not given (is clang++ installed?)")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} -j 4 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
