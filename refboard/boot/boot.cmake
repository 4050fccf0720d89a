# The pictures of the power-on screen, and the loader on the machine's disks.
set(folder ${KORU_GENERATED}/boot)

# power_on_picture(GUID source.svg width output) draws a picture on black and adds it to the board's volume.
function(power_on_picture guid source width output)
  koru_generate(TOOL make-logo OUTPUT ${folder}/${output} DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source}
                ARGS ${CMAKE_CURRENT_LIST_DIR}/${source} ${width} ${folder}/${output})
  refboard_file(${guid} freeform raw=${folder}/${output})
endfunction()

power_on_picture(7BB28B99-61BB-11D5-9A5D-0090273FC14D logo.svg 560 logo.jpg)
power_on_picture(63819805-67BB-46EF-AA8D-1524A19A01E4 logo.svg 168 small_logo.bmp)
power_on_picture(88EAB212-C64F-4DE0-B83C-0DBE614EEACC uhd_prompt.svg 1280 uhd_prompt.bmp)

if(KORU_FIRMWARE)
  koru_uefi_image(Loader APPLICATION LoaderMain ${CMAKE_CURRENT_LIST_DIR}/images/loader.cpp)
  set(copies sata/EFI/KORU/LOADER.EFI nvme/EFI/KORU/LOADER.EFI usb/EFI/BOOT/BOOTX64.EFI)
  list(TRANSFORM copies PREPEND ${PROJECT_BINARY_DIR}/disks/)
  foreach(copy ${copies})
    add_custom_command(OUTPUT ${copy} DEPENDS Loader COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Loader> ${copy})
  endforeach()
  add_custom_target(disk_contents ALL DEPENDS ${copies})
endif()
