# Hardening of the Windows program (mingw-w64): address-space layout randomisation with 64-bit
# entropy and a non-executable stack and heap (PE flags DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT),
# the stack protector and fortified C calls. mingw's ld has no RELRO. Everything is linked
# statically (libgcc, libstdc++, winpthread, libssp), so the program needs only system DLLs and,
# loaded at run time, WebView2Loader.dll.
option(KVX_HARDENING "Build with the hardening flags" ON)
add_link_options(-static)
if(NOT KVX_HARDENING)
  return()
endif()

foreach(language C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${language}_FLAGS_RELEASE "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
