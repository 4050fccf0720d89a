set(tests ${CMAKE_CURRENT_LIST_DIR})

# Only the objects that a program calls for are taken from this.
add_library(driver_archive STATIC $<TARGET_OBJECTS:driver>)
target_link_libraries(driver_archive PUBLIC platform)

if(KORU_FIRMWARE)
  # Each benchmark is an application that starts at BenchMain.
  add_custom_target(benchmarks)
  file(GLOB benchmarks CONFIGURE_DEPENDS ${tests}/bench/*_bench.cpp)
  foreach(source ${benchmarks})
    cmake_path(GET source STEM name)
    koru_uefi_image(${name} APPLICATION BenchMain ${source})
    target_link_libraries(${name} PRIVATE driver_archive refboard)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    add_dependencies(benchmarks ${name})
  endforeach()

  # A probe runs a part of the driver on the real firmware for a scenario. It starts at ProbeMain.
  file(GLOB probes CONFIGURE_DEPENDS ${tests}/vm/*_probe.cpp)
  foreach(source ${probes})
    cmake_path(GET source STEM name)
    koru_uefi_image(${name} APPLICATION ProbeMain ${source})
    target_link_libraries(${name} PRIVATE driver_archive refboard)
  endforeach()
  return()
endif()

find_package(GTest REQUIRED)
set(test_headers ${KORU_STANDARD_HEADERS} <functional> <map> <gmock/gmock.h> <gtest/gtest.h>)

koru_sources(fake_sources tests/firmware)
add_library(fake_firmware STATIC ${fake_sources})
koru_own_code(fake_firmware)
target_compile_options(fake_firmware PRIVATE -O1)
# Fuzzing learns from the driver's code alone: the fake's own branches would only add noise and slow every run.
if(KORU_FUZZ)
  target_compile_options(fake_firmware PRIVATE -fno-sanitize=fuzzer-no-link)
endif()
target_precompile_headers(fake_firmware PRIVATE ${KORU_STANDARD_HEADERS} <functional> <map>)
koru_embed(fake_firmware DriverStringPackage ${KORU_STRING_PACKAGE})

# Tests find their files in KORU_SOURCE_DIR and KORU_BUILD_DIR, as seen from the build folder in which they run.
function(koru_test_code target)
  koru_own_code(${target})
  file(RELATIVE_PATH sources ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE KORU_SOURCE_DIR="${sources}" KORU_BUILD_DIR=".")
  if(target STREQUAL test_support)
    target_precompile_headers(${target} PRIVATE ${test_headers})
  else()
    target_precompile_headers(${target} REUSE_FROM test_support)
  endif()
endfunction()

koru_sources(support_sources tests/support)
add_library(test_support STATIC ${support_sources})
koru_test_code(test_support)
target_link_libraries(test_support PUBLIC GTest::gmock)

set(everything "$<LINK_GROUP:RESCAN,test_support,fake_firmware,refboard,driver_archive,platform>" GTest::gmock)

# One program for each folder of unit tests: unit/engine/forms becomes unit_engine_forms.
file(GLOB_RECURSE unit_tests CONFIGURE_DEPENDS RELATIVE ${tests} ${tests}/unit/*.cpp)
if(NOT KORU_FUZZ)
  foreach(source ${unit_tests})
    cmake_path(GET source PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER ${folder} name)
    if(NOT TARGET ${name})
      add_executable(${name})
      koru_test_code(${name})
      target_link_libraries(${name} PRIVATE ${everything})
    endif()
    target_sources(${name} PRIVATE ${tests}/${source})
  endforeach()
endif()

# Without libFuzzer a target only replays the files that it is given.
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${tests}/fuzz/*_fuzz.cpp)
foreach(source ${fuzz_targets})
  cmake_path(GET source STEM name)
  add_executable(${name} ${source})
  koru_test_code(${name})
  target_link_libraries(${name} PRIVATE ${everything})
  if(KORU_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${tests}/fuzz/replay.cpp)
  endif()
endforeach()

# Rules for the forms and other files that tests need made.
file(GLOB_RECURSE fixtures CONFIGURE_DEPENDS ${tests}/unit/*.cmake ${tests}/support/*.cmake)
if(KORU_FUZZ)
  list(FILTER fixtures EXCLUDE REGEX /unit/)
endif()
foreach(fixture ${fixtures})
  include(${fixture})
endforeach()
