# The main window's commands: menus, speed bars, keyboard and display settings.
add_library(larkspan_commands STATIC
    NotAvailable.cpp
    Commands.cpp
    CommandTarget.cpp
    HelpCommands.cpp
    HotButton.cpp
    BarLayouts.cpp
    PageBar.cpp
    SpeedBar.cpp
    RecordSpeedBar.cpp
    DisplaySettings.cpp
    KeyPreview.cpp
    WindowMenus.cpp
    WindowCommands.cpp
)
target_include_directories(larkspan_commands PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(larkspan_commands PUBLIC larkspan_weblink larkspan_frame larkspan_platform
    Qt6::Widgets)
