# The decoding halves of FreeType, libpng, zlib and liblzma, from Debian's source packages. Debian's ready-made
# archives use a red zone, which a firmware timer interrupt would overwrite.
set(KORU_SOURCES ${PROJECT_SOURCE_DIR}/build/sources CACHE PATH "Where tools/fetch-sources puts the libraries")
execute_process(COMMAND ${KORU_TOOLS}/fetch-sources ${KORU_SOURCES} COMMAND_ERROR_IS_FATAL ANY)

set(configuration ${PROJECT_SOURCE_DIR}/cmake/third_party)
set(headers ${KORU_GENERATED}/third_party)

# uthash is one header; a copy keeps the rest of /usr/include away from the cross compiler.
configure_file(/usr/include/uthash.h ${headers}/uthash.h COPYONLY)

# libpng's ready-made configuration, less what needs files, a clock or floating point, and all writing.
file(STRINGS ${KORU_SOURCES}/libpng/scripts/pnglibconf.h.prebuilt png_options REGEX "^#")
list(FILTER png_options EXCLUDE REGEX
     "PNG_(WRITE|SIMPLIFIED|STDIO|CONSOLE_IO|FLOATING|CONVERT_tIME|TIME_RFC|PROGRESSIVE|SAVE_|.*UNKNOWN|.*USER_CHUNKS|\
.*QUANTIZE|.*(iCCP|iTXt|zTXt|tEXt|TEXT|sCAL|pCAL|sPLT|hIST|eXIf|tIME|oFFs|pHYs)_SUPPORTED|INCH|EASY_ACCESS|INFO_IMAGE)")
list(JOIN png_options "\n" png_options)
file(CONFIGURE OUTPUT ${headers}/pnglibconf.h CONTENT "@png_options@\n" @ONLY)

function(third_party_library name folder)
  list(TRANSFORM ARGN PREPEND ${KORU_SOURCES}/${folder}/)
  list(TRANSFORM ARGN APPEND .c)
  add_library(${name} OBJECT ${ARGN})
  target_compile_options(${name} PRIVATE -O2 -w -fno-sanitize=undefined)
  target_link_libraries(${name} PRIVATE third_party_headers)
endfunction()

add_library(third_party_headers INTERFACE)
target_include_directories(third_party_headers SYSTEM INTERFACE ${configuration} ${headers}
    ${KORU_SOURCES}/freetype/include ${KORU_SOURCES}/libpng ${KORU_SOURCES}/zlib ${KORU_SOURCES}/xz/src/liblzma/api)
target_compile_definitions(third_party_headers INTERFACE LZMA_API_STATIC ZLIB_CONST
    FT_CONFIG_OPTIONS_H=<freetype_options.h> FT_CONFIG_MODULES_H=<freetype_modules.h>)

third_party_library(freetype freetype/src base/ftsystem base/ftinit base/ftbase base/ftdebug base/ftbbox base/ftbitmap
    base/ftglyph base/ftstroke base/ftsynth truetype/truetype sfnt/sfnt smooth/smooth)
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY)

third_party_library(libpng libpng png pngerror pngget pngmem pngread pngrio pngrtran pngrutil pngset pngtrans)

third_party_library(zlib zlib adler32 crc32 inffast inflate inftrees zutil)
target_compile_definitions(zlib PRIVATE NO_GZIP)

third_party_library(liblzma xz/src/liblzma common/common common/alone_decoder lz/lz_decoder lzma/lzma_decoder)
target_compile_definitions(liblzma PRIVATE HAVE_STDBOOL_H HAVE_STDINT_H HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_STRING_H
    HAVE_DECODER_LZMA1 SIZEOF_SIZE_T=8)
foreach(folder common liblzma/common liblzma/check liblzma/lz liblzma/lzma liblzma/rangecoder)
  target_include_directories(liblzma PRIVATE ${KORU_SOURCES}/xz/src/${folder})
endforeach()

add_library(third_party STATIC)
target_link_libraries(third_party PRIVATE freetype libpng zlib liblzma PUBLIC third_party_headers)
if(KORU_FIRMWARE)
  # Single routines of the compiler's own libraries: mathematics, tree balancing, stack probes.
  target_link_libraries(third_party PUBLIC stdc++ mingwex gcc)
endif()
