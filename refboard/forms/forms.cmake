file(GLOB KORU_FORM_INPUTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.forms ${CMAKE_CURRENT_LIST_DIR}/tabs/*.forms
     ${PROJECT_SOURCE_DIR}/platform/uefi/board_*.h ${CMAKE_CURRENT_LIST_DIR}/*.h)

# koru_forms(target path/name.forms [SETUP_DATA file]) compiles a form description into a target, whose code then finds
# `name::Forms()` and the named ids in "refboard/forms/name.h". Translations are taken from a folder strings/ beside it.
function(koru_forms target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" SETUP_DATA "")
  cmake_path(ABSOLUTE_PATH description BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  cmake_path(GET description PARENT_PATH folder)
  cmake_path(GET description STEM name)
  set(stem ${KORU_GENERATED}/refboard/forms/${name})
  file(GLOB translations CONFIGURE_DEPENDS ${folder}/strings/*.txt)
  if(arg_SETUP_DATA)
    set(setup_data --setup-data ${arg_SETUP_DATA})
  endif()
  koru_generate(TOOL compile-forms OUTPUT ${stem}.h ${stem}.cpp ${arg_SETUP_DATA}
      DEPENDS ${description} ${KORU_FORM_INPUTS} ${translations}
      ARGS ${description} --translations ${folder}/strings --cpp ${stem} ${setup_data})
  target_sources(${target} PRIVATE ${stem}.cpp)
endfunction()

koru_forms(refboard board_forms.forms SETUP_DATA ${KORU_GENERATED}/setup_data.bin)
