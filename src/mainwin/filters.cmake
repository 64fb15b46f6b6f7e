# The window's side of the filter: the filter command, templates and applying to every record.
target_sources(larkspan_mainwin PRIVATE
    WindowFilters.cpp
    PassProgress.cpp
)
