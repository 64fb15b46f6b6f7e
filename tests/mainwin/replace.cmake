larkspan_add_test(replace_window_tests ReplaceWindowTest.cpp LIBS larkspan_mainwin Qt6::Test)
