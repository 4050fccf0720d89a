# Every <id>_<name>.svg in this folder becomes the picture with that id, a PNG of the drawing's own width and height.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB drawings CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.svg)
file(MAKE_DIRECTORY ${KORU_GENERATED}/pictures)
set(pictures)
foreach(drawing ${drawings})
  cmake_path(GET drawing STEM name)
  set(picture ${KORU_GENERATED}/pictures/${name}.png)
  add_custom_command(OUTPUT ${picture} DEPENDS ${drawing} COMMAND ${RSVG_CONVERT} --output ${picture} ${drawing} VERBATIM)
  list(APPEND pictures ${picture})
endforeach()

koru_generate(TOOL pack-pictures OUTPUT ${KORU_GENERATED}/pictures.bin DEPENDS ${pictures}
    ARGS ${KORU_GENERATED}/pictures.bin ${pictures})
koru_embed(refboard refboard::PicturePackage ${KORU_GENERATED}/pictures.bin)
