# recording_ui.cpp takes the place of the graphical setup's functions.
target_link_options(unit_engine_forms PRIVATE -Wl,--allow-multiple-definition)
