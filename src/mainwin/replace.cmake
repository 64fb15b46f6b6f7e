# The window's side of Replace: the Replace window's call-backs.
target_sources(larkspan_mainwin PRIVATE
    WindowReplace.cpp
)
