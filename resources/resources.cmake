# The driver's strings: an HII package list and the header of their ids.
file(GLOB KORU_STRING_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/strings/*.txt)
set(KORU_STRING_PACKAGE ${KORU_GENERATED}/resources/strings.hii)
koru_generate(TOOL compile-strings OUTPUT ${KORU_STRING_PACKAGE} ${KORU_GENERATED}/resources/strings.h
    DEPENDS ${KORU_STRING_FILES}
    ARGS ${CMAKE_CURRENT_LIST_DIR}/strings ${KORU_STRING_PACKAGE} ${KORU_GENERATED}/resources/strings.h)

if(KORU_FIRMWARE)
  # From a resource of this type the firmware installs EFI_HII_PACKAGE_LIST_PROTOCOL on the image handle.
  set(KORU_STRING_RESOURCE ${KORU_GENERATED}/resources/strings.obj)
  file(CONFIGURE OUTPUT ${KORU_GENERATED}/resources/strings.rc CONTENT "1 HII \"${KORU_STRING_PACKAGE}\"\n")
  add_custom_command(OUTPUT ${KORU_STRING_RESOURCE} DEPENDS ${KORU_STRING_PACKAGE}
      COMMAND ${KORU_WINDRES} --preprocessor=cat -O coff ${KORU_GENERATED}/resources/strings.rc ${KORU_STRING_RESOURCE})
endif()
