# Tests of tables and cursors.
larkspan_add_test(dbase_tests
    ${CMAKE_CURRENT_LIST_DIR}/CursorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CursorTagTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbfDamageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbfInteropTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbfToolTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MutationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableCheckTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableOpsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableRecoveryTest.cpp
    LIBS larkspan_dbase larkspan_dbftool)
target_compile_definitions(dbase_tests PRIVATE DBASE_TEST_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}")
