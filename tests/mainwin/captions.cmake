larkspan_add_test(captions_tests CardLayoutTest.cpp CaptionCommandsTest.cpp CardDecorationsTest.cpp
    SetColorsDialogTest.cpp LIBS larkspan_mainwin Qt6::Test)
