# Install rules and the Debian package. The files go where the screen saver
# hosts look for them:
#   bin/snowlark-record                       the recorder
#   libexec/snowlark/snowlark, lib/*.so       the launcher, the program proper, its GTK windows,
#                                             its music, its password
#   libexec/snowlark/lib/snowlark-prompt      components and prompt, found from its own path
#   bin/snowlark -> ../libexec/snowlark/snowlark
#   libexec/xscreensaver/snowlark -> ../snowlark/snowlark
#                                             the hack for xscreensaver, MATE, Xfce
#   libexec/xsecurelock/saver_snowlark        xsecurelock's saver script
#   share/xscreensaver/config/snowlark.xml    xscreensaver's settings entry
#   share/applications/screensavers/snowlark.desktop   MATE's list of savers
#   share/applications/snowlark.desktop, share/icons/hicolor/*/apps/snowlark.png
#   share/man/man6/snowlark.6.gz, share/man/man1/snowlark-record.1.gz
#   share/doc/snowlark/copyright, changelog.Debian.gz
# `cmake --install <build> --prefix /usr` installs exactly what the package holds.

set(SNOWLARK_DEBIAN_REVISION 1)

set(SNOWLARK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(SNOWLARK_STAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${SNOWLARK_STAGE_DIR})

# The program and its components.
install(TARGETS snowlark RUNTIME DESTINATION libexec/snowlark)
install(TARGETS snowlark-saver snowlark-password snowlark-mpr snowlark-gtk snowlark-music snowlark-layers
        LIBRARY DESTINATION libexec/snowlark/lib
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The verifying component runs the password prompt from its own folder.
install(TARGETS snowlark-prompt RUNTIME DESTINATION libexec/snowlark/lib)
install(TARGETS snowlark-record RUNTIME DESTINATION bin)

# Relative links, so that the tree works under any prefix and unpacked
# anywhere; the program finds its components from its resolved path.
file(CREATE_LINK ../libexec/snowlark/snowlark ${SNOWLARK_STAGE_DIR}/bin-snowlark SYMBOLIC)
file(CREATE_LINK ../snowlark/snowlark ${SNOWLARK_STAGE_DIR}/hack-snowlark SYMBOLIC)
install(FILES ${SNOWLARK_STAGE_DIR}/bin-snowlark DESTINATION bin RENAME snowlark)
install(FILES ${SNOWLARK_STAGE_DIR}/hack-snowlark DESTINATION libexec/xscreensaver RENAME snowlark)

# The MATE entry and the xsecurelock script name the hack by its absolute
# path, which is known only when installing (`--prefix` may change it).
install(CODE "
  set(hack \"\${CMAKE_INSTALL_PREFIX}/libexec/xscreensaver/snowlark\")
  foreach(template IN ITEMS snowlark-screensaver.desktop saver_snowlark)
    file(READ \"${SNOWLARK_PACKAGING_DIR}/\${template}.in\" text)
    string(REPLACE \"@SNOWLARK_HACK@\" \"\${hack}\" text \"\${text}\")
    file(WRITE \"${SNOWLARK_STAGE_DIR}/\${template}\" \"\${text}\")
  endforeach()
")
install(PROGRAMS ${SNOWLARK_STAGE_DIR}/saver_snowlark DESTINATION libexec/xsecurelock)
install(FILES ${SNOWLARK_STAGE_DIR}/snowlark-screensaver.desktop
        DESTINATION share/applications/screensavers RENAME snowlark.desktop)
install(FILES ${SNOWLARK_PACKAGING_DIR}/snowlark.xml DESTINATION share/xscreensaver/config)
install(FILES ${SNOWLARK_PACKAGING_DIR}/snowlark.desktop DESTINATION share/applications)
foreach(size IN ITEMS 16 32)
  install(FILES ${SNOWLARK_PACKAGING_DIR}/icons/snowlark-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME snowlark.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icon.png DESTINATION share/icons/hicolor/64x64/apps RENAME snowlark.png)

# Manual pages and the Debian changelog, compressed as Debian wants them:
# best compression, no name or time stamp, so the bytes never change.
set(SNOWLARK_GZIPPED)
foreach(pair IN ITEMS snowlark.6:snowlark.6.gz snowlark-record.1:snowlark-record.1.gz changelog:changelog.Debian.gz)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${SNOWLARK_STAGE_DIR}/${target}
                     COMMAND gzip -9nc ${SNOWLARK_PACKAGING_DIR}/${source} > ${SNOWLARK_STAGE_DIR}/${target}
                     DEPENDS ${SNOWLARK_PACKAGING_DIR}/${source} VERBATIM)
  list(APPEND SNOWLARK_GZIPPED ${SNOWLARK_STAGE_DIR}/${target})
endforeach()
add_custom_target(snowlark_packaging_files ALL DEPENDS ${SNOWLARK_GZIPPED})
install(FILES ${SNOWLARK_STAGE_DIR}/snowlark.6.gz DESTINATION share/man/man6)
install(FILES ${SNOWLARK_STAGE_DIR}/snowlark-record.1.gz DESTINATION share/man/man1)
install(FILES ${SNOWLARK_PACKAGING_DIR}/copyright ${SNOWLARK_STAGE_DIR}/changelog.Debian.gz
        DESTINATION share/doc/snowlark)

# The Debian package, made from the same install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snowlark)
set(CPACK_PACKAGE_VERSION ${SNOWLARK_VERSION})
set(CPACK_PACKAGE_CONTACT "Snowlark developers <snowlark@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Christmas screen saver: snow on a railway station at night")
# CPack puts the summary on the first line and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A night scene at a small railway station: snow falls in depth through a
turbulent wind and settles along the bottom of the screen, two characters
walk through the settled snow, and a carol plays.

It runs full screen on its own, or as a hack under xscreensaver,
xsecurelock and the MATE screensaver. A recorder writes the scene and its
music to pictures, sound and video files.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SNOWLARK_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the sound font and the dialogs' Japanese fonts;
# and SDL, which the program maps itself after its first frame (2.26 for
# SDL_GetWindowSizeInPixels).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.26.0), timgm6mb-soundfont, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver | xsecurelock | mate-screensaver")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xsecurelock, ffmpeg")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
