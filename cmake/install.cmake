# Desktop integration: the launcher entry and the application icon.
include(GNUInstallDirs)
install(FILES ${CMAKE_SOURCE_DIR}/resources/AppLogo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME korvanelcalendar.svg)
# The menu entry starts the program by its installed path: a bin folder such as
# ~/.local/bin is on the session's PATH only from the next login, if at all.
# The prefix is the one of the install (`cmake --install --prefix`), not of the
# configuration.
install(CODE "set(korvanel_desktop_entry \"${CMAKE_SOURCE_DIR}/resources/korvanelcalendar.desktop\")
set(korvanel_desktop_folder \"${CMAKE_INSTALL_DATADIR}/applications\")
set(korvanel_bin_folder bin)")
install(CODE [[
  file(READ "${korvanel_desktop_entry}" entry)
  string(REPLACE "\nExec=KorvanelCalendar\n" "\nExec=\"${CMAKE_INSTALL_PREFIX}/${korvanel_bin_folder}/KorvanelCalendar\"\n"
         entry "${entry}")
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${korvanel_desktop_folder}/korvanelcalendar.desktop")
  message(STATUS "Installing: ${target}")
  file(WRITE "${target}" "${entry}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
]])
