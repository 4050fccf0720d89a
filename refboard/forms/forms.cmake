# TODO(#3): compile the board's forms.
file(CONFIGURE OUTPUT ${KORU_SETUP_DATA} CONTENT "none")
