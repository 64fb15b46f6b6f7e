# Tests of the multiple-index file.
