# The flash module, and the update that a new USB stick carries.
configure_file(${CMAKE_CURRENT_LIST_DIR}/firmware_identity.h.in ${KORU_GENERATED}/refboard/flash/firmware_identity.h @ONLY)

if(KORU_FIRMWARE)
  koru_uefi_image(FlashModule DRIVER FlashModuleMain ${CMAKE_CURRENT_LIST_DIR}/images/flash_module_main.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/flash_module.cpp ${CMAKE_CURRENT_LIST_DIR}/sha256.cpp)
  set(module ${PROJECT_BINARY_DIR}/FlashModule.efi)
  refboard_file(97AF1D95-203C-42DE-8D6B-D13EB7E5A55A driver depex pe32=${module} name=FlashModule)

  math(EXPR version "${KORU_FIRMWARE_MAJOR}${KORU_FIRMWARE_MINOR} + 1")
  set(update ${PROJECT_BINARY_DIR}/disks/usb/KORU-${version}.CAP)
  koru_generate(TOOL make-update OUTPUT ${update} DEPENDS ${module} ${KORU_DRIVER_FILE}
      ARGS ${update} --module ${module} --model ${KORU_BOARD_MODEL} --version ${version} ${KORU_DRIVER_FILE})
  add_custom_target(update_image ALL DEPENDS ${update})
endif()
