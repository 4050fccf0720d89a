# Rules for what the tools make.

# Debian's Python packages belong to this interpreter, which need not be the one on the path.
set(KORU_PYTHON /usr/bin/python3)
set(KORU_TOOLS ${PROJECT_SOURCE_DIR}/tools)
set(KORU_GENERATED ${PROJECT_BINARY_DIR}/generated)
file(GLOB_RECURSE KORU_TOOL_MODULES CONFIGURE_DEPENDS ${KORU_TOOLS}/koru/*.py)

add_custom_target(generated_headers)

# koru_generate(TOOL name OUTPUT files... DEPENDS files... ARGS arguments...) runs tools/name.
# Headers among the outputs are made before any of our code is compiled.
function(koru_generate)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" TOOL "OUTPUT;DEPENDS;ARGS")
  list(GET arg_OUTPUT 0 first)
  cmake_path(GET first PARENT_PATH folder)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${arg_OUTPUT} COMMAND ${KORU_PYTHON} ${KORU_TOOLS}/${arg_TOOL} ${arg_ARGS}
                     DEPENDS ${KORU_TOOLS}/${arg_TOOL} ${KORU_TOOL_MODULES} ${arg_DEPENDS} VERBATIM)
  list(FILTER arg_OUTPUT INCLUDE REGEX "\\.h$")
  if(arg_OUTPUT)
    file(RELATIVE_PATH name ${PROJECT_BINARY_DIR} ${first})
    string(MAKE_C_IDENTIFIER ${name} name)
    add_custom_target(${name} DEPENDS ${arg_OUTPUT})
    add_dependencies(generated_headers ${name})
  endif()
endfunction()

# Adds a file's bytes to a target as `std::span<const uint8_t> name()`. The name may carry a namespace.
function(koru_embed target name file)
  string(MAKE_C_IDENTIFIER ${name} label)
  set(namespace "")
  if(name MATCHES "(.*)::(.*)")
    set(namespace ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
  endif()
  set(definition "std::span<const uint8_t> ${name}() { return {${label}_start, ${label}_end}; }")
  if(namespace)
    set(definition "namespace ${namespace} { ${definition} }")
  endif()
  set(source ${KORU_GENERATED}/embedded/${label}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embedded.cpp.in ${source} @ONLY)
  set(digest ${KORU_GENERATED}/embedded/${label}.digest)
  add_custom_command(OUTPUT ${digest} DEPENDS ${file}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${digest} -P ${PROJECT_SOURCE_DIR}/cmake/digest.cmake)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${digest} SKIP_PRECOMPILE_HEADERS TRUE)
  target_sources(${target} PRIVATE ${source})
endfunction()

# koru_firmware_file(output GUID type sections...) makes a firmware file; tools/make-volume lists types and sections.
# The Linux builds have no UEFI images, so there such sections are left out.
function(koru_firmware_file output guid type)
  set(sections ${ARGN})
  if(NOT KORU_FIRMWARE)
    list(FILTER sections EXCLUDE REGEX "^pe32=")
  endif()
  set(inputs ${sections})
  list(FILTER inputs INCLUDE REGEX "=/")
  list(TRANSFORM inputs REPLACE "^[^=]*=" "")
  koru_generate(TOOL make-volume OUTPUT ${output} DEPENDS ${inputs} ARGS file ${output} ${guid} ${type} ${sections})
endfunction()

# koru_uefi_image(name DRIVER|APPLICATION main sources...) links <build>/name.efi, which starts at the function
# `EFI_STATUS main(EFI_HANDLE, EFI_SYSTEM_TABLE*)`.
function(koru_uefi_image name kind main)
  set(subsystem_DRIVER 11)
  set(subsystem_APPLICATION 10)
  set(is_driver_DRIVER 1)
  set(is_driver_APPLICATION 0)
  add_executable(${name} ${ARGN} ${PROJECT_SOURCE_DIR}/platform/runtime/entry.cpp $<TARGET_OBJECTS:runtime>)
  koru_own_code(${name})
  set_target_properties(${name} PROPERTIES SUFFIX .efi)
  target_compile_definitions(${name} PRIVATE KORU_IMAGE_MAIN=${main} KORU_IMAGE_IS_DRIVER=${is_driver_${kind}})
  target_link_options(${name} PRIVATE -nostdlib -static -s -Wl,-e,ImageEntry,-Map,${name}.map
                      -Wl,--subsystem,${subsystem_${kind}},--image-base,0,--dynamicbase,--no-insert-timestamp
                      -Wl,--disable-auto-import,--exclude-all-symbols)
  target_link_libraries(${name} PRIVATE platform)
endfunction()
