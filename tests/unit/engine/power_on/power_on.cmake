# The boot flow's tests put their own function in the place of the graphical setup.
target_link_options(unit_engine_power_on PRIVATE -Wl,--wrap=_Z13EnterSetupGuiv)
# The logo is tried with pictures that the image cache's tests have too.
add_dependencies(unit_engine_power_on test_pictures)
