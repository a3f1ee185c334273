# Where a Linux package puts the program and its files. The program looks for
# its resource and help files in ../share/pictdex beside its own folder, so an
# installed copy works from any folder.
include(GNUInstallDirs)

# Who answers for the package: one place for the control file and the changelog.
set(PICTDEX_MAINTAINER "PICTDEX developers <pictdex@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, as Name <address>")

install(TARGETS pictdex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
if(TARGET pictdexrc)
  # The resource compiler builds the program's files; it is no user command,
  # so it goes to libexec and stays out of the package (it alone needs toml++).
  install(TARGETS pictdexrc RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pictdex COMPONENT tools)
  install(FILES ${CMAKE_BINARY_DIR}/PICTDEX.API ${CMAKE_BINARY_DIR}/PICTDEX.HLP
          DESTINATION ${CMAKE_INSTALL_DATADIR}/pictdex COMPONENT program)
endif()

# The manual page and the changelog compressed as Debian keeps them.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/pictdex.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/man/pictdex.1 > ${CMAKE_BINARY_DIR}/packaging/pictdex.1.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/man/pictdex.1 ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(pictdex_package_files ALL
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/pictdex.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
# Completion scripts written by the program from its own command line, each
# where its shell looks for them.
set(completion_dir ${CMAKE_BINARY_DIR}/packaging/completion)
add_custom_command(
  OUTPUT ${completion_dir}/pictdex ${completion_dir}/_pictdex ${completion_dir}/pictdex.fish
  COMMAND ${CMAKE_COMMAND} -E make_directory ${completion_dir}
  COMMAND pictdex --completion bash > ${completion_dir}/pictdex
  COMMAND pictdex --completion zsh > ${completion_dir}/_pictdex
  COMMAND pictdex --completion fish > ${completion_dir}/pictdex.fish
  DEPENDS pictdex
  VERBATIM)
add_custom_target(pictdex_completion ALL
  DEPENDS ${completion_dir}/pictdex ${completion_dir}/_pictdex ${completion_dir}/pictdex.fish)
install(FILES ${completion_dir}/pictdex DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        COMPONENT program)
install(FILES ${completion_dir}/_pictdex DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
        COMPONENT program)
install(FILES ${completion_dir}/pictdex.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
        COMPONENT program)

install(FILES ${CMAKE_BINARY_DIR}/packaging/pictdex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)

# `make deb`: a Debian package whose run-time dependencies dpkg-shlibdeps
# reads off the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictdex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PICTDEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of GIF pictures kept on many removable disks")
# Lines of the long description stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Reads disks into a catalogue, lists, prints and searches it,\n in text-mode windows or from the command line.")
# One package of the program's own files; the build tool stays out.
set(CPACK_COMPONENTS_ALL program)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db")
include(CPack)
