# The commands on one record and the record templates.
target_sources(larkspan_mainwin PRIVATE
    RecordOperations.cpp
    RecordTemplateMenus.cpp
)
target_link_libraries(larkspan_mainwin PUBLIC larkspan_store_gui larkspan_commands larkspan_reports
    larkspan_labels)
