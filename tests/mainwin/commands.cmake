larkspan_add_test(mainwin_commands_tests KeyPreviewTest.cpp DisplaySettingsTest.cpp
    SpeedBarTest.cpp WindowMenusTest.cpp WebCommandsTest.cpp
    LIBS larkspan_commands larkspan_media Qt6::Test)
