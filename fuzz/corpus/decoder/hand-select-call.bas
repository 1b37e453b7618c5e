Select Case MsgBox("Save?", vbYesNoCancel)
Case vbYes
End Select
