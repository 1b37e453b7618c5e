MsgBox "a"
MsgBox "b"
