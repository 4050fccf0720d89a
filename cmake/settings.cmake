# What a board maker sets: pass -DNAME=value to CMake. The code sees them in "resources/build_settings.h".

# koru_setting(NAME default "description" "C++ declaration, with @ for the value")
function(koru_setting name default description declaration)
  set(${name} "${default}" CACHE STRING "${description}")
  string(REPLACE "@" "${${name}}" declaration "${declaration}")
  set_property(GLOBAL APPEND_STRING PROPERTY KORU_SETTINGS "\n// ${description}\ninline constexpr ${declaration};\n")
endfunction()

koru_setting(KORU_CONSOLE_LOCK_PASSWORD "PlumTreeBox" "Locks the keyboard while the flash is written."
             "char16_t kConsoleLockPassword[] = u\"@\"")

get_property(settings GLOBAL PROPERTY KORU_SETTINGS)
file(CONFIGURE OUTPUT ${KORU_GENERATED}/resources/build_settings.h
     CONTENT "#pragma once\n\n#include <cstdint>\n@settings@" @ONLY)
