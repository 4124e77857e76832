# The Windows program: Win32 + WebView2 backend, executable resources, the loader DLL beside it.
# Included by the top-level CMakeLists.txt when the target is Windows.
set(KVX_WEBVIEW2_SDK "" CACHE PATH "The restored Microsoft.Web.WebView2 NuGet package (scripts/build-windows.sh)")
set(KVX_WEBVIEW2_HEADER "${KVX_WEBVIEW2_SDK}/build/native/include/WebView2.h")
if(NOT EXISTS "${KVX_WEBVIEW2_HEADER}")
  message(FATAL_ERROR "No WebView2 SDK at \"${KVX_WEBVIEW2_SDK}\": set KVX_WEBVIEW2_SDK (scripts/build-windows.sh does)")
endif()
set(KVX_WEBVIEW2_LOADER "${KVX_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll")
# The runtime version the SDK was made for, as its own options class tells the loader.
file(STRINGS "${KVX_WEBVIEW2_SDK}/build/native/include/WebView2EnvironmentOptions.h" target_version_line
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
if(NOT target_version_line MATCHES "L\"([0-9.]+)\"")
  message(FATAL_ERROR "The WebView2 SDK names no target runtime version")
endif()
set(KVX_WEBVIEW2_TARGET_VERSION "${CMAKE_MATCH_1}")

add_library(kvx_platform_webview2 STATIC
  src/platform/webview2/close_guard.cpp
  src/platform/webview2/data_folder.cpp
  src/platform/webview2/downloads.cpp
  src/platform/webview2/environment_options.cpp
  src/platform/webview2/main_window.cpp
  src/platform/webview2/navigation_guard.cpp
  src/platform/webview2/page_fault_recovery.cpp
  src/platform/webview2/scheme_handler.cpp
  src/platform/webview2/webview2_web_window.cpp)
# System headers: the SDK's own warnings and pragmas stay out of -Werror. EventToken.h is a shim.
target_include_directories(kvx_platform_webview2 SYSTEM PUBLIC
  "${KVX_WEBVIEW2_SDK}/build/native/include" "${CMAKE_SOURCE_DIR}/src/platform/webview2/sdk_shim")
target_compile_definitions(kvx_platform_webview2 PRIVATE
  KVX_WEBVIEW2_TARGET_VERSION=L"${KVX_WEBVIEW2_TARGET_VERSION}")
target_link_libraries(kvx_platform_webview2 PUBLIC kvx_core kvx_webview2_rules ole32 oleaut32 shlwapi shell32
                                                   uuid user32 gdi32)

# The executable's icon group: every image of icons/icon.ico PNG-compressed, in the same order.
set(KVX_WINDOWS_ICON "${KVX_GENERATED}/icon-png.ico")
find_program(KVX_NODE node REQUIRED)
add_custom_command(
  OUTPUT "${KVX_WINDOWS_ICON}"
  COMMAND "${KVX_NODE}" "${CMAKE_SOURCE_DIR}/scripts/windows-icon.mjs" "${CMAKE_SOURCE_DIR}/icons/icon.ico"
          "${KVX_WINDOWS_ICON}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/windows-icon.mjs" "${CMAKE_SOURCE_DIR}/icons/icon.ico"
  COMMENT "Writing the executable's PNG-compressed icon"
  VERBATIM)
set(KVX_MANIFEST "${CMAKE_SOURCE_DIR}/src/platform/webview2/resources/kvx-novaro.manifest")
configure_file(src/platform/webview2/resources/kvx-novaro.rc.in "${KVX_GENERATED}/kvx-novaro.rc" @ONLY)
set_source_files_properties("${KVX_GENERATED}/kvx-novaro.rc" PROPERTIES
  OBJECT_DEPENDS "${KVX_WINDOWS_ICON};${KVX_MANIFEST}")

# The graphical subsystem: no console window.
add_executable(kvx-novaro WIN32 src/main/main.cpp src/lib/default_startup.cpp "${KVX_GENERATED}/kvx-novaro.rc")
target_link_libraries(kvx-novaro PRIVATE kvx_core kvx_embedded kvx_platform_webview2)
if(KVX_DEV_SERVER)
  target_compile_definitions(kvx-novaro PRIVATE KVX_DEV_SERVER)
endif()
add_custom_command(TARGET kvx-novaro POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${KVX_WEBVIEW2_LOADER}" "$<TARGET_FILE_DIR:kvx-novaro>"
  VERBATIM)
