# The picture fuzzer's seeds serve the unit tests too.
set(seeds ${PROJECT_SOURCE_DIR}/tests/fuzz/picture_seeds.py)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/test_pictures/no_jfif.jpg DEPENDS ${seeds}
    COMMAND ${KORU_PYTHON} ${seeds} ${PROJECT_BINARY_DIR}/test_pictures)
add_custom_target(test_pictures DEPENDS ${PROJECT_BINARY_DIR}/test_pictures/no_jfif.jpg)
add_dependencies(unit_gui_runtime test_pictures)
