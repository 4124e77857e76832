# The Debian package: scripts/package.sh runs cpack, which makes kvx-novaro_<version>_amd64.deb
# from these install rules.
include(GNUInstallDirs)
set(KVX_PACKAGE_CONTACT "KVX Novaro team <kvx-novaro@termak.invalid>")
set(KVX_PACKAGE_FILES "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${KVX_PACKAGE_FILES}")
# Both are read at configure time below.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE packaging/changelog)

# A changelog that forgot the release would ship the wrong history under the new version.
file(READ packaging/changelog changelog)
string(REGEX MATCH "^[^\n]*" changelog_head "${changelog}")
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT changelog_head MATCHES "^${PROJECT_NAME} \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${changelog_head}\": "
                      "add an entry for version ${PROJECT_VERSION} on top")
endif()

# The machine-readable copyright file carries LICENSE itself, so the two cannot drift apart.
file(READ LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line followed by the licence text")
endif()
set(KVX_COPYRIGHT "${CMAKE_MATCH_1}")
# A field's continuation lines start with a blank; an empty line is written as " .".
string(REPLACE "\n\n" "\n.\n" licence_field "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " licence_field " ${licence_field}")
configure_file(packaging/copyright.in "${KVX_PACKAGE_FILES}/copyright" @ONLY)

# Debian wants the changelog and the manual page compressed, without a time stamp (-n).
find_program(KVX_GZIP gzip REQUIRED)
set(compressed_docs)
foreach(doc changelog kvx-novaro.1 kvx-npd.1)
  add_custom_command(
    OUTPUT "${KVX_PACKAGE_FILES}/${doc}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/packaging/${doc}" "${KVX_PACKAGE_FILES}/${doc}"
    COMMAND "${KVX_GZIP}" -9nf "${KVX_PACKAGE_FILES}/${doc}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${doc}"
    VERBATIM)
  list(APPEND compressed_docs "${KVX_PACKAGE_FILES}/${doc}.gz")
endforeach()
add_custom_target(kvx-package-docs ALL DEPENDS ${compressed_docs})

install(TARGETS kvx-novaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Strip as dh_strip does: a plain strip (CPack's, `install -s`) leaves the compiler's .comment.
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "No strip program found for the installed executable")
endif()
install(CODE "
  execute_process(
    COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kvx-novaro\"
    COMMAND_ERROR_IS_FATAL ANY)")
# The script tool: one bundled file that `npm run build` writes beside the host's build.
set(KVX_CLI_BUNDLE "${CMAKE_SOURCE_DIR}/build/kvx-npd" CACHE FILEPATH "The bundled kvx-npd script tool")
install(CODE "
  if(NOT EXISTS \"${KVX_CLI_BUNDLE}\")
    message(FATAL_ERROR \"No script tool at ${KVX_CLI_BUNDLE}: run npm run build first\")
  endif()")
install(PROGRAMS "${KVX_CLI_BUNDLE}" DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/kvx-novaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES icons/32x32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME kvx-novaro.png)
install(FILES icons/128x128.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME kvx-novaro.png)
install(FILES icons/128x128@2x.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME kvx-novaro.png)
install(FILES "${KVX_PACKAGE_FILES}/kvx-novaro.1.gz" "${KVX_PACKAGE_FILES}/kvx-npd.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${KVX_PACKAGE_FILES}/copyright" "${KVX_PACKAGE_FILES}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Termak Industries")
set(CPACK_PACKAGE_CONTACT "${KVX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cinderwake Dialogue Creator: editor for branching NPC dialogue")
# The extended description; CPack indents it and writes empty lines as " .".
set(CPACK_PACKAGE_DESCRIPTION [=[
The Cinderwake Dialogue Creator is a desktop editor for the conversations
between the player and the non-player characters of the Cinderwake
role-playing games, made for the writers and designers of those games.

It creates or loads dialogue scripts (.npd files), edits each node's NPC line,
notes and player responses, shows the whole conversation as a flow chart,
plays it through in a test mode as the player would, and exports the script
to the download folder. Given a Gemini API key, it asks Google's Gemini
service for an NPC line that fits the conversation so far.

The program keeps no files or settings of its own.

The package also holds kvx-npd, a command-line tool for pipelines: it checks
scripts for unfinished or broken parts (with an exit status for build steps
and commit hooks), prints their statistics, rewrites them in the editor's
form and prints them as JSON.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The web engine's sandbox runs its processes through bubblewrap and xdg-dbus-proxy; the script
# tool kvx-npd runs on Node.js (Debian 12's own is 18).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bubblewrap, xdg-dbus-proxy, nodejs (>= 18)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
