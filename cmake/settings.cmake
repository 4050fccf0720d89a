# What a board maker sets: pass -DNAME=value to CMake. The code sees them in "resources/build_settings.h".

# koru_setting(NAME default "description" "C++ declaration, with @ for the value")
function(koru_setting name default description declaration)
  set(${name} "${default}" CACHE STRING "${description}")
  string(REPLACE "@" "${${name}}" declaration "${declaration}")
  set_property(GLOBAL APPEND_STRING PROPERTY KORU_SETTINGS "\n// ${description}\ninline constexpr ${declaration};\n")
endfunction()

koru_setting(KORU_BOARD_MODEL "ZYG VANTA Q100-K DARIVI" "The board's model name." "char kBoardModel[] = \"@\"")
koru_setting(KORU_FIRMWARE_MAJOR "50" "The first two digits of the firmware's version." "char kFirmwareMajor[] = \"@\"")
koru_setting(KORU_FIRMWARE_MINOR "09" "The last two digits of the firmware's version." "char kFirmwareMinor[] = \"@\"")
koru_setting(KORU_FIRMWARE_DATE "06/24/2019" "The firmware's date, month first." "char kFirmwareDate[] = \"@\"")
koru_setting(KORU_CONSOLE_LOCK_PASSWORD "PlumTreeBox" "Locks the keyboard while the flash is written."
             "char16_t kConsoleLockPassword[] = u\"@\"")
# The defaults stand for the texts "Koru test certificate 1: not for shipping", and the same with 2.
koru_setting(KORU_KNOWN_CERTIFICATE_1 ef35aa38c585102183f21b4cf6307de62386166dabf78f55d488d1a8a823c055
             "The SHA-256 digest of a certificate that the key status page points out, such as a test key."
             "char kKnownCertificate1[] = \"@\"")
koru_setting(KORU_KNOWN_CERTIFICATE_2 d9539c150481f7583ac7c0a7c07945f2905131f6a5081ea86e42f8994eb3c408
             "The digest of a second such certificate." "char kKnownCertificate2[] = \"@\"")
koru_setting(KORU_ACPI_OEM_ID "KORU" "The OEM id in the boot logo's ACPI table, up to 6 characters."
             "char kAcpiOemId[] = \"@\"")
koru_setting(KORU_ACPI_OEM_TABLE_ID "KORUBOOT" "The OEM table id in that table, up to 8 characters."
             "char kAcpiOemTableId[] = \"@\"")
koru_setting(KORU_PASSWORD_MULTIPLIER 0x6D2B
             "Scrambles the stored setup passwords: 0x7F to 0xFFFF. Changing it makes them unusable."
             "uint16_t kPasswordMultiplier = @")
koru_setting(KORU_DOWNLOAD_HOST "download.koru.example" "The server of released updates."
             "char kDownloadHost[] = \"@\"")
koru_setting(KORU_UPLOAD_HOST "upload.koru.example" "The server of the factory's updates."
             "char kUploadHost[] = \"@\"")
koru_setting(KORU_INDEX_HOST "index.koru.example" "The host that DNS_GetIdxIPbyName resolves."
             "char kIndexHost[] = \"@\"")
koru_setting(KORU_ERASE_PASSWORD "k7Rq2Vx" "The seven characters with which secure erase locks a SATA drive meanwhile."
             "char kErasePassword[] = \"@\"")

get_property(settings GLOBAL PROPERTY KORU_SETTINGS)
file(CONFIGURE OUTPUT ${KORU_GENERATED}/resources/build_settings.h
     CONTENT "#pragma once\n\n#include <cstdint>\n@settings@" @ONLY)
