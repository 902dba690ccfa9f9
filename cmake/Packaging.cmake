# The Debian package, made by CPack from the install rules (./setup.sh package). Its library
# dependencies come from dpkg-shlibdeps; the fonts are those the windows are drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlemar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_CONTACT "Vantrel <vantrel@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "browser for offline libraries of game cheats and walkthroughs")
set(CPACK_PACKAGE_DESCRIPTION
    "Brindlemar shows libraries of computer-game cheats, walkthroughs, easter
eggs and jokes, with a Czech user interface. Pick a category, find an item
by typing the first letters of its name, read it as formatted text, follow
its links, print it, bring libraries up to date with update files and change
the look with skins.

The package includes vexlib, the tool for making libraries, and demo
libraries, skins and an update, which the desktop menu entry copies into the
user's library folder on its first start.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE http://vantrel.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-comic-neue, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
