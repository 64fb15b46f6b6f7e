# The window's side of Find: the search window's call-backs and the found field's highlight.
target_sources(larkspan_mainwin PRIVATE
    WindowFind.cpp
)
