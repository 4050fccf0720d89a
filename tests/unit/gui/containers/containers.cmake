# The edit box's tests stand in for the application's side of gui/host.h.
target_link_options(unit_gui_containers PRIVATE
  LINKER:--wrap=_Z23ShowInvalidInputMessageP10LayoutItem
  LINKER:--wrap=_Z20ReportsTypedPasswordPK10LayoutItem)
