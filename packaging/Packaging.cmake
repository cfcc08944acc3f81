# Install rules and the Debian package (cpack -G DEB). Included at the end of the top-level
# CMakeLists.txt, once every target exists, so that optional targets can be asked for.
include(GNUInstallDirs)

set(VELMAR_APP_ID it.velmar.Assistenza)
set(VELMAR_PACKAGE_NAME velmar-assistenza)
set(VELMAR_PACKAGE_MAINTAINER "Velmar Assistenza <assistenza@velmar.it>" CACHE STRING
    "Maintainer field of the Debian package: name <e-mail>")

# The icon theme gets the window icon's own pictures: every size of velmar.ico that the hicolor
# theme has a folder for (its 20 and 40 pixel images have none, so no theme would look there).
set(VELMAR_ICON_SOURCE ${CMAKE_SOURCE_DIR}/resources/velmar.ico)
set(VELMAR_ICON_SIZES 16 24 32 48 64 256)
set(velmar_icon_theme ${CMAKE_BINARY_DIR}/packaging/hicolor)
set(velmar_icon_files)
foreach(size ${VELMAR_ICON_SIZES})
  list(APPEND velmar_icon_files ${velmar_icon_theme}/${size}x${size}/apps/${VELMAR_APP_ID}.png)
endforeach()

add_executable(icon_pngs ${CMAKE_SOURCE_DIR}/packaging/icon_pngs.cpp)
target_link_libraries(icon_pngs PRIVATE Qt6::Gui)
set_target_properties(icon_pngs PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${velmar_icon_files}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${velmar_icon_theme}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:icon_pngs> ${VELMAR_ICON_SOURCE} ${velmar_icon_theme} ${VELMAR_APP_ID} ${VELMAR_ICON_SIZES}
  DEPENDS icon_pngs ${VELMAR_ICON_SOURCE}
  COMMENT "Icon theme pictures from velmar.ico"
  VERBATIM)

# Debian wants the changelog and the manual page compressed at the highest level and without a
# time stamp, so that the package is the same on every build.
function(velmar_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
endfunction()

# The changelog follows the packages' version (VELMAR_PACKAGE_VERSION, "4.0.0-N"): the history
# of the released packages in packaging/debian/changelog and, when the revision is not its newest
# entry (a firm's own rebuild), an entry for this build on top. Its date honours SOURCE_DATE_EPOCH.
file(READ ${CMAKE_SOURCE_DIR}/packaging/debian/changelog velmar_history)
string(REGEX MATCH "^velmar-assistenza \\(([^)]+)\\)" velmar_newest_entry "${velmar_history}")
if(NOT CMAKE_MATCH_1 STREQUAL VELMAR_PACKAGE_VERSION)
  string(TIMESTAMP velmar_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  string(PREPEND velmar_history
    "velmar-assistenza (${VELMAR_PACKAGE_VERSION}) stable; urgency=medium\n\n"
    "  * Rebuilt with the firm's own settings (package revision ${VELMAR_PACKAGE_REVISION}).\n\n"
    " -- ${VELMAR_PACKAGE_MAINTAINER}  ${velmar_changelog_date}\n\n")
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog CONTENT "${velmar_history}")
string(REGEX REPLACE "(^|\n)velmar-assistenza \\(" "\\1velmar-publish (" velmar_publish_history "${velmar_history}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/publish/changelog CONTENT "${velmar_publish_history}")

# A package whose version has a Debian revision calls its changelog changelog.Debian.gz.
set(velmar_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
set(velmar_manual ${CMAKE_BINARY_DIR}/packaging/VelmarAssistenza4.1.gz)
velmar_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${velmar_changelog})
velmar_gzip(${CMAKE_SOURCE_DIR}/packaging/VelmarAssistenza4.1 ${velmar_manual})
set(velmar_install_data ${velmar_icon_files} ${velmar_changelog} ${velmar_manual})
if(TARGET velmar-publish)
  set(velmar_publish_manual ${CMAKE_BINARY_DIR}/packaging/velmar-publish.1.gz)
  set(velmar_publish_changelog ${CMAKE_BINARY_DIR}/packaging/publish/changelog.Debian.gz)
  velmar_gzip(${CMAKE_SOURCE_DIR}/packaging/velmar-publish.1 ${velmar_publish_manual})
  velmar_gzip(${CMAKE_BINARY_DIR}/packaging/publish/changelog ${velmar_publish_changelog})
  list(APPEND velmar_install_data ${velmar_publish_manual} ${velmar_publish_changelog})
endif()
add_custom_target(velmar_install_data ALL DEPENDS ${velmar_install_data})

# The installed programs resolve their libraries at start, so that the relocation tables can be
# made read-only before any of our code runs.
set(velmar_installed_programs VelmarAssistenza4)
if(TARGET velmar-publish)
  list(APPEND velmar_installed_programs velmar-publish)
endif()
foreach(program ${velmar_installed_programs})
  target_link_options(${program} PRIVATE LINKER:-z,relro,-z,now)
endforeach()

# Two components, each its own Debian package: the launcher for the customers
# (velmar-assistenza) and the publishing tool for the firm (velmar-publish).
install(TARGETS VelmarAssistenza4 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmar-assistenza)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VELMAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT velmar-assistenza)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VELMAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT velmar-assistenza)
install(DIRECTORY ${velmar_icon_theme}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        COMPONENT velmar-assistenza)
install(FILES ${velmar_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT velmar-assistenza)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${velmar_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${VELMAR_PACKAGE_NAME} COMPONENT velmar-assistenza)
set(velmar_components velmar-assistenza)
if(TARGET velmar-publish)
  install(TARGETS velmar-publish RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmar-publish)
  install(FILES ${velmar_publish_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT velmar-publish)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${velmar_publish_changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmar-publish COMPONENT velmar-publish)
  list(APPEND velmar_components velmar-publish)
endif()

# ---- Debian package ----------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VELMAR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELMAR_PACKAGE_REVISION})  # the version is 4.0.0-<revision>
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${velmar_components})
set(CPACK_DEBIAN_VELMAR-ASSISTENZA_PACKAGE_NAME velmar-assistenza)
set(CPACK_DEBIAN_VELMAR-PUBLISH_PACKAGE_NAME velmar-publish)
set(CPACK_PACKAGE_VENDOR Velmar)
set(CPACK_PACKAGE_CONTACT ${VELMAR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMAR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.velmar.it/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded when the first request is made, not linked, so the computed dependencies
# do not name it.
set(CPACK_DEBIAN_VELMAR-ASSISTENZA_PACKAGE_DEPENDS "libcurl4 (>= 7.88)")
set(CPACK_DEBIAN_VELMAR-PUBLISH_PACKAGE_DEPENDS "libcurl4 (>= 7.88)")
set(CPACK_DEBIAN_VELMAR-ASSISTENZA_DESCRIPTION [=[launcher for Velmar remote-assistance sessions
Velmar Assistenza is the small program with which a customer of Velmar
starts a remote-assistance session after agreeing an intervention with a
technician by telephone. It fetches the configuration and the assistance
tools from Velmar's support site into a per-user folder, keeps them up to
date and starts the chosen tool once the customer has accepted the billing
clause. Its user interface is in Italian.]=])
set(CPACK_DEBIAN_VELMAR-PUBLISH_DESCRIPTION [=[publishing tool for Velmar's support site
velmar-publish prepares the files of the support site that the Velmar
Assistenza launcher reads: it writes the configuration file with each
tool's version and digest, makes and keeps the signing key, signs the
configuration and checks a site as the launcher will. It is meant for the
firm that runs the site, not for its customers.]=])
set(CPACK_DEBIAN_VELMAR-PUBLISH_PACKAGE_SECTION utils)
include(CPack)
