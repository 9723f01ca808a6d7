# SPDX-License-Identifier: GPL-3.0-or-later
# The printed result list: paging (Qt Core only), the page drawing and the list preview window.
add_library(hytrace_list_pagestate STATIC
    ${CMAKE_CURRENT_LIST_DIR}/listpagestate.cpp ${CMAKE_CURRENT_LIST_DIR}/listpagestate.h
)
target_link_libraries(hytrace_list_pagestate PUBLIC Qt6::Core)
set_target_properties(hytrace_list_pagestate PROPERTIES AUTOMOC OFF)
hytrace_warnings(hytrace_list_pagestate)

add_library(hytrace_list_pages STATIC
    ${CMAKE_CURRENT_LIST_DIR}/listpages.cpp ${CMAKE_CURRENT_LIST_DIR}/listpages.h
    ${CMAKE_CURRENT_LIST_DIR}/depthprofilepage.cpp ${CMAKE_CURRENT_LIST_DIR}/depthprofilepage.h
)
target_link_libraries(hytrace_list_pages PUBLIC hytrace_list_pagestate hytrace_list_core hytrace_sheet_drawing)
set_target_properties(hytrace_list_pages PROPERTIES AUTOMOC OFF)
hytrace_warnings(hytrace_list_pages)

# The list preview window.
add_library(hytrace_list_preview STATIC
    ${CMAKE_CURRENT_LIST_DIR}/resultlist.cpp ${CMAKE_CURRENT_LIST_DIR}/resultlist.h
    ${CMAKE_CURRENT_LIST_DIR}/pagepreview.cpp ${CMAKE_CURRENT_LIST_DIR}/pagepreview.h
    ${CMAKE_CURRENT_LIST_DIR}/depthprofilepreview.cpp ${CMAKE_CURRENT_LIST_DIR}/depthprofilepreview.h
)
target_link_libraries(hytrace_list_preview PUBLIC hytrace_list_pages hytrace_sheet_printer hytrace_ui_common Qt6::Widgets)
hytrace_warnings(hytrace_list_preview)
