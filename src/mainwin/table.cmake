# The table view: the browse set as a grid, and the field editor for one value.
target_sources(larkspan_mainwin PRIVATE
    RecordTableModel.cpp
    _Dbedit.cpp
    _Fielded.cpp
)
