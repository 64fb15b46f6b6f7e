larkspan_add_test(filter_window_tests FilterWindowTest.cpp LIBS larkspan_mainwin Qt6::Test)
