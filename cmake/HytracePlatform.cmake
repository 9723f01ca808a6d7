# SPDX-License-Identifier: GPL-3.0-or-later
# How the programs are laid out and built on each system. On Linux they install below a prefix (bin/,
# libexec/hytrace/, share/hytrace/); on Windows into one folder (Program Files\Hytrace), the programs, Qt's
# libraries and plugins and the usage text side by side, as a Windows program is installed.
if(WIN32)
    set(CMAKE_INSTALL_BINDIR .)
endif()
include(GNUInstallDirs)
# The programs' folder as the relative paths from it are taken ("prefix/." on Windows is the prefix).
cmake_path(SET HYTRACE_INSTALL_FULL_BINDIR NORMALIZE "${CMAKE_INSTALL_FULL_BINDIR}")

if(WIN32)
    set(HYTRACE_DATA_INSTALL_DIR .)
    set(HYTRACE_DATA_INSTALL_FULL_DIR ${CMAKE_INSTALL_PREFIX})
    set(HYTRACE_PAGES_INSTALL_DIR .)
    set(HYTRACE_PAGES_INSTALL_FULL_DIR ${CMAKE_INSTALL_PREFIX})
    # The installer's uninstaller beside the program marks an installed copy, which keeps the files it
    # writes in the user's AppData\Local\Hytrace; a copy without it keeps them in its own folder.
    set(HYTRACE_INSTALLED_MARK Uninstall.exe)
    set(HYTRACE_EXAMPLES_INSTALL_DIR examples)
    # What a Windows program of the build needs to run under Wine on the build machine (the icon drawn
    # at build time, the tests): the build's own Wine prefix and Qt's libraries in bin/. (Wine passes
    # no QT_ variable on to Windows programs: the tests find Qt's plugins through their qt.conf.)
    set(HYTRACE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
    set(HYTRACE_RUN_ENVIRONMENT WINEPREFIX=${HYTRACE_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
        WINEPATH=Z:${CMAKE_BINARY_DIR}/bin)
    # QtTest's plain text goes to the debugger on Windows when no console window is there (as under
    # Wine with a pipe); its TAP output goes to standard output all the same.
    set(HYTRACE_TEST_ARGUMENTS -o -,tap)
else()
    set(HYTRACE_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/hytrace)
    set(HYTRACE_DATA_INSTALL_FULL_DIR ${CMAKE_INSTALL_FULL_DATADIR}/hytrace)
    set(HYTRACE_PAGES_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/hytrace)
    set(HYTRACE_PAGES_INSTALL_FULL_DIR ${CMAKE_INSTALL_FULL_LIBEXECDIR}/hytrace)
    set(HYTRACE_INSTALLED_MARK "")
    set(HYTRACE_EXAMPLES_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/hytrace/examples)
    set(HYTRACE_RUN_ENVIRONMENT "")
    set(HYTRACE_TEST_ARGUMENTS "")
endif()

# The icon files the build draws (app/).
set(HYTRACE_ICON_DIR ${CMAKE_BINARY_DIR}/app/icons)

# The texts of the version record: the about box shows them, and on Windows each program carries them
# in its version resource.
set(HYTRACE_PRODUCT_NAME "Hytrace")
set(HYTRACE_COMPANY_NAME "Hytrace 開発グループ")
set(HYTRACE_COPYRIGHT "Copyright (C) 2026 Hytrace 開発グループ")

# hytrace_program_resources(TARGET DESCRIPTION): on Windows, the program's icon, its version resource
# with DESCRIPTION and the application manifest (UTF-8 as the process's code page, long paths); nothing
# on Linux, where the desktop entry and the icon theme carry the icon.
function(hytrace_program_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(HYTRACE_RC_DESCRIPTION "${description}")
    set(HYTRACE_RC_FILE_NAME "${target}.exe")
    set(HYTRACE_RC_ICON "${HYTRACE_ICON_DIR}/hytrace.ico")
    set(HYTRACE_RC_MANIFEST "${CMAKE_SOURCE_DIR}/windows/hytrace.manifest")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${HYTRACE_RC_ICON};${HYTRACE_RC_MANIFEST}")
    add_dependencies(${target} hytrace_icons)
endfunction()
