# Where a Linux package puts the program and its files. The program looks for
# its resource and help files in ../share/pictdex beside its own folder, so an
# installed copy works from any folder.
include(GNUInstallDirs)

install(TARGETS pictdex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pictdexrc)
  install(TARGETS pictdexrc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/PICTDEX.API ${CMAKE_BINARY_DIR}/PICTDEX.HLP
          DESTINATION ${CMAKE_INSTALL_DATADIR}/pictdex)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/man/pictdex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `make deb`: a Debian package whose run-time dependencies dpkg-shlibdeps
# reads off the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictdex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "PICTDEX developers <pictdex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of GIF pictures kept on many removable disks")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads disks into a catalogue, lists, prints and searches it, in text-mode windows or from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db")
include(CPack)
