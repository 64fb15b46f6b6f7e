# A Debian package of the installed program: `cpack -G DEB` in the build directory.
larkspan_install_program(larkspan dbftool)

set(CPACK_PACKAGE_NAME larkspan)
set(CPACK_PACKAGE_VENDOR "Norvantis")
set(CPACK_PACKAGE_CONTACT "Larkspan maintainers <maintainers@larkspan.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inventory database for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Larkspan keeps an inventory of items, one record per item, in dBASE tables that several \
computers can share on one network directory. Its window is drawn as an open book: a lettered \
record list on the left page and the record card on the right.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://larkspan.example.org/")
# The shared libraries the executables link come from dpkg-shlibdeps; Qt's platform and
# picture-format plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sane-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
