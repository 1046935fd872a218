# Compile with mingw-w64 into real Windows x64 programs (PE files), which link
# the native libraries that scripts/windows-deps.sh cross-builds as static
# libraries into one prefix: give it as -DZM_WIN64_PREFIX=<folder>.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The POSIX thread model: std::thread and std::mutex are what the tree uses.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The prefix must reach the compiler probes too, which read this file anew.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZM_WIN64_PREFIX)
if(NOT ZM_WIN64_PREFIX OR NOT EXISTS "${ZM_WIN64_PREFIX}/zm-deps.cmake")
    message(FATAL_ERROR "ZM_WIN64_PREFIX must name the prefix that scripts/windows-deps.sh prints")
endif()

# Libraries and headers come from the prefix and mingw's own folder only,
# never from the host's /usr; programs (the host's tools) from the host.
set(CMAKE_FIND_ROOT_PATH ${ZM_WIN64_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
