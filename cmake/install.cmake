# Desktop integration: the launcher entry and the application icon.
include(GNUInstallDirs)
install(FILES ${CMAKE_SOURCE_DIR}/resources/korvanelcalendar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/AppLogo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME korvanelcalendar.svg)
