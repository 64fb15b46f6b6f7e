larkspan_add_test(find_window_tests FindWindowTest.cpp LIBS larkspan_mainwin Qt6::Test)
