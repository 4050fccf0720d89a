# The pictures of the front page, which are files of the board's volume, and the program behind its shell tile.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(MAKE_DIRECTORY ${KORU_GENERATED}/front_page)

function(front_page_picture guid name look)
  set(drawing ${CMAKE_CURRENT_LIST_DIR}/${name}.svg)
  set(colours ${CMAKE_CURRENT_LIST_DIR}/${look}.css)
  set(picture ${KORU_GENERATED}/front_page/${name}_${look}.png)
  add_custom_command(OUTPUT ${picture} DEPENDS ${drawing} ${colours}
                     COMMAND ${RSVG_CONVERT} --stylesheet ${colours} --output ${picture} ${drawing} VERBATIM)
  refboard_file(${guid} freeform raw=${picture})
endfunction()

function(front_page_tile name normal hovered focused)
  foreach(look normal hovered focused)
    front_page_picture(${${look}} ${name} ${look})
  endforeach()
endfunction()

front_page_picture(3DD936F6-59F7-4698-8953-8657F9AC65BB wallpaper normal)
front_page_tile(setup
    5DA03A14-28E4-49CF-885B-AB589A477703 772A1AAD-BA92-4045-8327-D921F421C47E 48B11B5B-6A7E-418D-B485-5F3B8B56B631)
front_page_tile(exit
    00103A21-16AC-4509-AB00-2FF733258336 A76585AA-5398-45C5-889F-D0403C6D22E1 D421F340-251B-40FA-ADCA-625F6DD218FB)
front_page_tile(shell
    773E94C8-BF6D-4540-9ACC-BA0D0D337147 773E94C8-BF6D-4540-9ACC-BA0D0D337148 6DC3AE5F-8F3E-415B-AAFD-1703050DE83C)
front_page_tile(boot_priority
    CD2231EE-5C07-4330-907D-05079B37881D 746B962B-F24E-481E-A59F-2D1A9ABDDE1A 53E1DEDC-F358-48B0-A02B-F524BA52D406)
front_page_tile(boot_menu
    85F5CB65-B6F9-4A91-A5C7-CCBDB3462ED2 1AC4A665-F4BF-4E79-B114-FDE287126EC7 F5ECDB16-53C8-4365-AF79-83ACB7B68E4E)

# The board has no shell of its own, and the loader stands in for one.
if(KORU_FIRMWARE)
  refboard_file(C57AD6B7-0515-40A8-9D21-551652854E37 application pe32=${PROJECT_BINARY_DIR}/Loader.efi)
endif()
