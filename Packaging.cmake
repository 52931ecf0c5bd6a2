# The Debian package: cpack -G DEB in the build folder gives brisklet_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisklet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find a running Jazz Jackrabbit 2 server and join it")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Find a running Jazz Jackrabbit 2 server and join it
 Brisklet asks a list server which Jazz Jackrabbit 2 and The Secret Files
 servers are running, shows their details and ping, and starts the game
 (for example under Wine) connected to the one you choose.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRISKLET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRISKLET_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries it links, as dpkg-shlibdeps finds them: the Qt libraries among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ping for players who may open no ICMP socket; the face the window is drawn in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "iputils-ping, fonts-liberation")
include(CPack)
