Const TITLE As String = "App", CTX = 17
MsgBox "Help?", vbQuestion, TITLE, "app.hlp", CTX
