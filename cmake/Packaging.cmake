# Installing and packaging: `cmake --install` lays the game out as a Linux
# desktop expects it, and CPack turns that into two Debian packages:
#   bolthaven         the game, its content, desktop entry, icons, metainfo, man page
#   bolthaven-server  the multiplayer service and its man page
# ./package builds both. The installed game finds its content at
# <prefix>/share/bolthaven/content (see ContentLibrary::defaultDirectory).
include(GNUInstallDirs)

set(BH_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/app/desktop)
set(BH_APPSTREAM_ID io.github.bolthaven.Bolthaven)
set(BH_GENERATED_SHARE ${CMAKE_BINARY_DIR}/generated/share)

if(TARGET bolthaven)
  install(TARGETS bolthaven RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/maps ${PROJECT_SOURCE_DIR}/content/templates
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bolthaven/content COMPONENT game
          FILES_MATCHING PATTERN "*.json")
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/models
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bolthaven/content COMPONENT game
          FILES_MATCHING PATTERN "*.glb")
  install(FILES ${BH_DESKTOP_DIR}/bolthaven.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${BH_DESKTOP_DIR}/icons/${size}x${size}/bolthaven.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
  configure_file(${BH_DESKTOP_DIR}/${BH_APPSTREAM_ID}.metainfo.xml
                 ${BH_GENERATED_SHARE}/${BH_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${BH_GENERATED_SHARE}/${BH_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
endif()
if(TARGET bolthaven-server)
  install(TARGETS bolthaven-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  # The service for systemd (one process, or one per configuration) and its
  # example configuration, which dpkg keeps as the operator edited it.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/bolthaven-server.service ${PROJECT_SOURCE_DIR}/packaging/bolthaven-server@.service
          DESTINATION lib/systemd/system COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server.conf DESTINATION /etc/bolthaven COMPONENT server)
  file(WRITE ${CMAKE_BINARY_DIR}/generated/deb-server/conffiles "/etc/bolthaven/server.conf\n")
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/generated/deb-server/conffiles)
endif()

# Man pages, written from each program's --help after it links, so a page
# never describes other options than its program has.
function(bh_man_page target section component)
  if(NOT TARGET ${target})
    return()
  endif()
  set(page ${BH_GENERATED_SHARE}/man/${target}.${section})
  set(extra ${BH_DESKTOP_DIR}/${target}.man.in)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} -DSECTION=${section}
            -DVERSION=${PROJECT_VERSION} -DEXTRA=${extra} -DOUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS ${target} ${extra} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Writing the ${target}(${section}) man page" VERBATIM)
  add_custom_target(${target}-man-page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
bh_man_page(bolthaven 6 game)
bh_man_page(bolthaven-server 8 server)

set(CPACK_PACKAGE_NAME bolthaven)
set(CPACK_PACKAGE_VENDOR "The Bolthaven team")
set(CPACK_PACKAGE_CONTACT "The Bolthaven team <team@bolthaven.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME bolthaven)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_DESCRIPTION
  "First-person online co-op survival shooter\nUp to four players hold out against endless rounds of path-finding\nrobots, alone with bots or on a shared Bolthaven server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME bolthaven-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION
  "Bolthaven multiplayer service\nThe lobby, rooms and relays Bolthaven players share, over ENet.")
include(CPack)

# The packages built, unpacked into a scratch root and run from there.
add_test(NAME Packages.InstallAndRunFromAScratchRoot
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/installed_packages_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(Packages.InstallAndRunFromAScratchRoot PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
