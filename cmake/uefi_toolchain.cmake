# MinGW's target has UEFI's image format and calling convention, and no red zone for an interrupt to overwrite.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(KORU_WINDRES x86_64-w64-mingw32-windres)
set(KORU_FIRMWARE TRUE)
