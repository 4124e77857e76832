# Debian's standard hardening, as `dpkg-buildflags` gives it with hardening=+all: stack protector,
# fortified libc calls, format checks, a position-independent executable, read-only relocations
# bound at start. Fortify needs the optimiser, so it is left out of unoptimised (Debug) builds.
option(KVX_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT KVX_HARDENING)
  return()
endif()

# Debian builds with -O2; CMake's Release default is -O3.
foreach(language C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${language}_FLAGS_RELEASE "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
