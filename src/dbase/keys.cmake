add_library(larkspan_dbase_keys STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DbError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Column.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Decimal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyEncoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyExpression.cpp
)
target_include_directories(larkspan_dbase_keys PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
