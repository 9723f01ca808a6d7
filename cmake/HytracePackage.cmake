# `make package`: the installed tree as one Debian package (hytrace_VERSION_ARCH.deb), installed below
# /usr. dpkg-shlibdeps names the libraries the programs link (Qt, the C++ run time); the rest of what
# they need at run time is named here: what they load by name or read from disk.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hytrace)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Hytrace maintainers <hytrace@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "simple permeability test of a borehole by the recovery method (簡易揚水試験)")
set(CPACK_PACKAGE_DESCRIPTION "Hytrace evaluates the simple permeability test of a borehole by the
recovery method: it fits the recovery lines of the readings, reports the
hydraulic conductivity k, prints a one-page data sheet, builds result lists
and comment texts over numbered series of test files, prints whole series
and names the ground layer from stratum files. Its interface is Japanese.
hytrace-cli runs the same evaluation and draws the same pages on the
command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(HYTRACE_PACKAGE_DEPENDS
    # The print system's library, loaded when the printer layer first asks for the printers.
    libcups2
    # The faces that stand in for "ＭＳ ゴシック" (IPAGothic, IPAPGothic) and "ＭＳ 明朝" (IPAMincho).
    fonts-ipafont-gothic fonts-ipafont-mincho
    # Qt's own buttons and dialogs in Japanese (qtbase_ja.qm).
    qt6-translations-l10n
)
list(JOIN HYTRACE_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
