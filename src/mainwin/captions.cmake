# The card's caption labels, field fonts and colours, and the layout that follows them.
target_sources(larkspan_mainwin PRIVATE
    CaptionCommands.cpp
    LoadLabelsDlg.cpp
    CardLayout.cpp
    CardArranger.cpp
    FieldAppearance.cpp
    CardDecorations.cpp
)
