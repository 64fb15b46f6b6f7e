# The multiple-index file: block file, B-trees and the index class; the byte-range lock helper
# lives here because the index is the first layer that locks.
add_library(larkspan_dbase_mdx STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FileLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MdxFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MdxTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MdxIndex.cpp
)
target_link_libraries(larkspan_dbase_mdx PUBLIC larkspan_dbase_keys)
