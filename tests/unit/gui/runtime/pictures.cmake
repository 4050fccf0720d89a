# The picture fuzzer's seeds serve the unit tests too.
set(seeds ${PROJECT_SOURCE_DIR}/tests/fuzz/picture_seeds.py)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/test_pictures/no_jfif.jpg DEPENDS ${seeds}
    COMMAND ${KORU_PYTHON} ${seeds} ${PROJECT_BINARY_DIR}/test_pictures)
target_sources(unit_gui_runtime PRIVATE ${PROJECT_BINARY_DIR}/test_pictures/no_jfif.jpg)
