larkspan_add_test(table_view_tests TableViewTest.cpp LIBS larkspan_mainwin Qt6::Test)
