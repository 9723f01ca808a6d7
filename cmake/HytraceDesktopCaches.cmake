# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DHYTRACE_PREFIX=PREFIX [-DHYTRACE_CHECK_FONTS=ON] -P cmake/HytraceDesktopCaches.cmake
# After a source install or uninstall into PREFIX (a package leaves this to dpkg's triggers): the
# desktop's caches of file types, menu entries and icons below PREFIX are brought up to date, so that a
# file manager opens test files with Hytrace at once; with HYTRACE_CHECK_FONTS, the faces the program
# draws with are named when they are missing.
# Each step: the tool, the folder below PREFIX, the tool's options.
foreach(step
        "update-mime-database;share/mime"
        "update-desktop-database;share/applications;-q"
        "gtk-update-icon-cache;share/icons/hicolor;-q;-t;-f")
    list(POP_FRONT step tool folder)
    set(options ${step})
    find_program(found_${tool} ${tool})
    if(found_${tool} AND IS_DIRECTORY "${HYTRACE_PREFIX}/${folder}")
        execute_process(COMMAND ${found_${tool}} ${options} "${HYTRACE_PREFIX}/${folder}"
                        RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    endif()
endforeach()

if(HYTRACE_CHECK_FONTS)
    find_program(fc_list fc-list)
    set(missing)
    foreach(face IPAGothic IPAPGothic IPAMincho)
        if(fc_list)
            execute_process(COMMAND ${fc_list} ":family=${face}" family OUTPUT_VARIABLE listed ERROR_QUIET)
        else()
            set(listed "")
        endif()
        if(listed STREQUAL "")
            list(APPEND missing ${face})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " names)
        message(NOTICE "Hytrace の画面とデータシートに使う IPA フォントがありません (${names})。\n"
                       "root で次のコマンドを実行してください:\n"
                       "  apt-get install fonts-ipafont-gothic fonts-ipafont-mincho")
    endif()
endif()
