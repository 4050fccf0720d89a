# The board's font covers the texts of its forms; what it lacks is taken from the driver's built-in font.
file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/refboard/*.forms ${PROJECT_SOURCE_DIR}/refboard/*.txt)
koru_font(${KORU_GENERATED}/board_font.ttf ${texts})
refboard_file(10131007-9EDD-469F-A07A-6D875C1FF85F freeform raw=${KORU_GENERATED}/board_font.ttf)
