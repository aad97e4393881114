# Installing and packaging: the program, its desktop entry and icons, the disc checker and
# the guide for disc authors; `cpack -G DEB` makes the Debian package.
include(GNUInstallDirs)

set(TUNEBANK_APP_ID org.tunebank.Tunebank)

# The desktop entry, the icons and the guide go with the program; a build without the Qt view
# has neither the program nor the checker.
if(TUNEBANK_QT)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${TUNEBANK_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 48x48 256x256)
        install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}/apps/${TUNEBANK_APP_ID}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/${TUNEBANK_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/making-a-disc.md
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tunebank)
    add_subdirectory(${PROJECT_SOURCE_DIR}/data)
endif()

set(CPACK_PACKAGE_NAME tunebank)
set(CPACK_PACKAGE_VENDOR "Tunebank developers")
set(CPACK_PACKAGE_CONTACT "Tunebank developers <developers@tunebank.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start menu for a music disc")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tunebank opens one window with a tile for every album on a music disc: a click on a\n"
    "cover plays the album, a click on its caption lists the songs, a right click shows the\n"
    "album's notes. tunebank-check tells a disc's author what the menu will make of a disc.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries the programs link, and the platform plugins that let them open a window
# (and draw the checker's preview offscreen).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.2), libqt6gui6 (>= 6.2), libqt6widgets6 (>= 6.2), qt6-qpa-plugins")
# The desktop's default opener plays an album when the disc brings no player.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
