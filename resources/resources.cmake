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

set(KORU_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The TrueType font to cut fonts from")

# koru_font(output texts...) cuts a font that covers those files. Cutting takes seconds, so it is done again only when
# the set of characters has changed.
function(koru_font output)
  koru_generate(TOOL cut-font OUTPUT ${output}.characters DEPENDS ${ARGN} ARGS list ${output}.characters ${ARGN})
  koru_generate(TOOL cut-font OUTPUT ${output} DEPENDS ${output}.characters ${KORU_FONT}
      ARGS cut ${output} ${KORU_FONT} ${output}.characters)
endfunction()

koru_font(${KORU_GENERATED}/resources/built_in_font.ttf ${KORU_STRING_FILES})
koru_embed(driver BuiltInFont ${KORU_GENERATED}/resources/built_in_font.ttf)
