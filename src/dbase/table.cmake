# Tables, memo files, locks and cursors; filled in with the table layer.
