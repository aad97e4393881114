# Installing and packaging: the program, its desktop entry and icons, the disc tools, their
# man pages and the guide for disc authors; `cpack -G DEB` makes the Debian package.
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

# tunebank_man_page(program [section]): installs docs/man/PROGRAM.SECTION, compressed as
# Debian keeps man pages, when the program is built.
find_program(GZIP gzip)
function(tunebank_man_page program)
    set(section 1)
    if(ARGC GREATER 1)
        set(section ${ARGV1})
    endif()
    if(NOT TARGET ${program})
        return()
    endif()
    set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.${section})
    set(dir ${CMAKE_INSTALL_MANDIR}/man${section})
    if(NOT GZIP)
        install(FILES ${page} DESTINATION ${dir})
        return()
    endif()
    set(copy ${PROJECT_BINARY_DIR}/man/${program}.${section})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${page} ${copy}
        COMMAND ${GZIP} -9nf ${copy}
        DEPENDS ${page} VERBATIM)
    add_custom_target(man-${program} ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${dir})
endfunction()
foreach(program tunebank tunebank-check tunebank-make)
    tunebank_man_page(${program})
endforeach()

# What Debian keeps beside every package's documentation: the licence in its machine-readable
# form, and the changelog, compressed.
if(TUNEBANK_QT)
    set(docs ${CMAKE_INSTALL_DATADIR}/doc/tunebank)
    install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${docs})
    set(changelog ${PROJECT_SOURCE_DIR}/data/debian/changelog)
    if(GZIP)
        set(copy ${PROJECT_BINARY_DIR}/debian/changelog)
        add_custom_command(OUTPUT ${copy}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${changelog} ${copy}
            COMMAND ${GZIP} -9nf ${copy}
            DEPENDS ${changelog} VERBATIM)
        add_custom_target(debian-changelog ALL DEPENDS ${copy}.gz)
        install(FILES ${copy}.gz DESTINATION ${docs})
    else()
        install(FILES ${changelog} DESTINATION ${docs})
    endif()
endif()

set(CPACK_PACKAGE_NAME tunebank)
set(CPACK_PACKAGE_VENDOR "Tunebank developers")
set(CPACK_PACKAGE_CONTACT "Tunebank developers <developers@tunebank.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start menu for a music disc")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tunebank opens one window with a tile for every album on a music disc: a\n"
    "click on a cover plays the album, a click on its caption lists the songs, a\n"
    "right click shows the album's notes; the keyboard and screen readers reach\n"
    "every tile. tunebank-make makes a disc from folders of tagged music, and\n"
    "tunebank-check tells a disc's author what the menu will make of a disc.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (dpkg-shlibdeps reads them from the binaries), and the
# platform plugins that let them open a window and draw the checker's preview offscreen.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The desktop's default opener plays an album when the disc brings no player: gio first
# (it says whether an application took the file), else xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libglib2.0-bin, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
