# The multiple-index file; filled in with MdxIndex.cpp.
