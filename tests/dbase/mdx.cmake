# Tests of the multiple-index file.
larkspan_add_test(dbase_mdx_tests
    ${CMAKE_CURRENT_LIST_DIR}/MdxIndexTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MdxSharingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MdxDamageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MdxFormatTest.cpp
    LIBS larkspan_dbase_mdx)
