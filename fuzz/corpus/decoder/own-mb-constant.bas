Const MB_OK = 0
MsgBox "x" & Chr$(13) & chr(10) & "y", MB_OK
