# The reference board. Its parts are a library, so that unit tests can fit them to the fake firmware as well.
koru_sources(refboard_sources refboard)
# Folders named images/ hold UEFI images of their own.
list(FILTER refboard_sources EXCLUDE REGEX "refboard/(main.cpp|(.*/)?images/)")
add_library(refboard STATIC ${refboard_sources})
koru_own_code(refboard)
target_precompile_headers(refboard PRIVATE ${KORU_STANDARD_HEADERS})
target_link_libraries(refboard PRIVATE platform)

# refboard_file(GUID type sections...) adds a file to the board's firmware volume.
function(refboard_file guid)
  koru_firmware_file(${KORU_GENERATED}/volume/${guid}.ffs ${guid} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY REFBOARD_FILES ${KORU_GENERATED}/volume/${guid}.ffs)
endfunction()

# Each topic's folder brings its own rules.
file(GLOB topics CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/*.cmake)
foreach(topic ${topics})
  include(${topic})
endforeach()

get_property(files GLOBAL PROPERTY REFBOARD_FILES)
set(REFBOARD_VOLUME ${PROJECT_BINARY_DIR}/board.fv)
koru_generate(TOOL make-volume OUTPUT ${REFBOARD_VOLUME} DEPENDS ${KORU_DRIVER_FILE} ${files}
    ARGS volume ${REFBOARD_VOLUME} ${KORU_DRIVER_FILE} ${files})
koru_embed(refboard refboard::BuiltVolume ${REFBOARD_VOLUME})

if(KORU_FIRMWARE)
  koru_uefi_image(ReferenceBoard APPLICATION BoardMain ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(ReferenceBoard PRIVATE refboard)
endif()

# The board's secure boot driver points out the same certificates as setup.
target_compile_definitions(refboard PRIVATE KORU_KNOWN_CERTIFICATE_1="${KORU_KNOWN_CERTIFICATE_1}"
                                            KORU_KNOWN_CERTIFICATE_2="${KORU_KNOWN_CERTIFICATE_2}")
