# Tables, memo files, locks and cursors: the engine as the program uses it.
add_library(larkspan_dbase STATIC
    ${CMAKE_CURRENT_LIST_DIR}/PosixFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TablePaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileReplacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbfFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Cursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableOps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableCheck.cpp
)
target_link_libraries(larkspan_dbase PUBLIC larkspan_dbase_mdx larkspan_platform)
