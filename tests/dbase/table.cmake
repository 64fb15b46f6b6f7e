# Tests of tables and cursors.
