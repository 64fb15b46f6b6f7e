add_library(larkspan_dbase_keys STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DbError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Column.cpp
)
target_include_directories(larkspan_dbase_keys PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
