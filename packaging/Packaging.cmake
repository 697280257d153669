# SPDX-License-Identifier: AGPL-3.0-or-later
# `make package`: a Debian package of the Linux product (the program and its
# dialogs, the printer's backend, agent and PPD, kestrum and the manual
# pages). The tree is configured for /usr, so the paths built into the
# programs are the ones the package installs. DEVELOPING.md says why the
# package comes from CPack rather than a debian/ folder.
set(SCRIVANTO_MAINTAINER "Tavrol <${SCRIVANTO_SUPPORT_MAILBOX}>")
set(SCRIVANTO_PACKAGE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/scrivanto")

# The changelog and the copyright file, as Debian expects them in every
# package: the changelog compressed without a time stamp, the copyright file
# machine-readable, with the licence's full text, which Debian does not keep
# among its common licences.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
include(${CMAKE_CURRENT_LIST_DIR}/copyright.cmake)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/copyright
  DESTINATION ${SCRIVANTO_PACKAGE_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME scrivanto)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "scrivanto")
set(CPACK_PACKAGE_VENDOR "Tavrol")
set(CPACK_PACKAGE_CONTACT "${SCRIVANTO_SUPPORT_MAILBOX}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SCRIVANTO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual PDF printer")
set(CPACK_PACKAGE_DESCRIPTION "Whatever an application prints to the printer Scrivanto \
becomes a PDF:\nthe user confirms the options in one dialog and picks a file name.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${SCRIVANTO_VENDOR_HOST}/")
# The programs go in stripped, as every Debian package's do.
set(CPACK_STRIP_FILES ON)
# Libraries the programs link come from dpkg-shlibdeps; the programs they
# run come from here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cups-daemon, cups-client, cups-filters, ghostscript")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_LIST_DIR}/postinst;${CMAKE_CURRENT_LIST_DIR}/prerm;${CMAKE_CURRENT_LIST_DIR}/postrm;${CMAKE_CURRENT_LIST_DIR}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
