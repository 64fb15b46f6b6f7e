# Tests of the key expressions, their decimal arithmetic and the key encodings.
larkspan_add_test(dbase_keys_tests
    ${CMAKE_CURRENT_LIST_DIR}/DecimalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyEncodingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyExpressionTest.cpp
    LIBS larkspan_dbase_keys)
