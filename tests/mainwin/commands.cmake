larkspan_add_test(mainwin_commands_tests KeyPreviewTest.cpp DisplaySettingsTest.cpp
    SpeedBarTest.cpp WindowMenusTest.cpp LIBS larkspan_commands Qt6::Test)
