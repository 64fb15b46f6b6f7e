# Tests of the key expressions.
