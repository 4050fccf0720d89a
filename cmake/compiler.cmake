# Compiler options of the three builds.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE AND NOT KORU_FUZZ)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
      CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
  add_compile_options(-fpch-preprocess)
endif()

if(KORU_FIRMWARE)
  add_compile_options(-Os -fno-stack-protector -fno-asynchronous-unwind-tables -mno-ms-bitfields)
  add_compile_definitions(_CRTIMP= __USE_MINGW_ANSI_STDIO=0 NDEBUG)
else()
  set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
  add_compile_options(-g1 -fno-omit-frame-pointer ${sanitizers} $<$<BOOL:${KORU_FUZZ}>:-O1>
                      $<$<BOOL:${KORU_FUZZ}>:-fsanitize=fuzzer-no-link>)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${sanitizers} -fuse-ld=mold)
  # Instrumented objects are large, so the archives only name them.
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_FINISH "")
endif()

# Firmware records are read through casts at protocol edges, hence no strict aliasing.
set(KORU_OWN_OPTIONS -Wall -Wextra -Werror -Wno-missing-field-initializers -fno-strict-aliasing -fno-rtti
    -fno-threadsafe-statics)
set(KORU_STANDARD_HEADERS <algorithm> <array> <cstdint> <cstring> <memory> <optional> <span> <string> <string_view>
    <utility> <vector>)

# Makes a target one of ours: our warnings, and includes from the root of the sources and of what is generated.
function(koru_own_code target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KORU_OWN_OPTIONS}>)
  if(KORU_FIRMWARE)
    target_compile_options(${target} PRIVATE -fno-exceptions)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${KORU_GENERATED})
  target_link_libraries(${target} PRIVATE third_party)
  add_dependencies(${target} generated_headers)
endfunction()

# Sets `variable` to the C++ sources in and below the given folders.
function(koru_sources variable)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE patterns)
  list(TRANSFORM patterns APPEND /*.cpp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
