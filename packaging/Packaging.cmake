# SPDX-License-Identifier: AGPL-3.0-or-later
# `make package`: a Debian package of the Linux product (the program and its
# dialogs, the printer's backend, agent and PPD, and kestrum). Configure
# with -DCMAKE_INSTALL_PREFIX=/usr, as the top Makefile's `package` does, so
# the paths built into the programs are the ones the package installs.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "scrivanto")
set(CPACK_PACKAGE_VENDOR "Tavrol")
set(CPACK_PACKAGE_CONTACT "${SCRIVANTO_SUPPORT_MAILBOX}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual PDF printer")
set(CPACK_PACKAGE_DESCRIPTION "Whatever an application prints to the printer Scrivanto \
becomes a PDF:\nthe user confirms the options in one dialog and picks a file name.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${SCRIVANTO_VENDOR_HOST}/")
# Libraries the programs link come from dpkg-shlibdeps; the programs they
# run come from here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cups-daemon, cups-client, cups-filters, ghostscript")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_LIST_DIR}/postinst;${CMAKE_CURRENT_LIST_DIR}/prerm;${CMAKE_CURRENT_LIST_DIR}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
