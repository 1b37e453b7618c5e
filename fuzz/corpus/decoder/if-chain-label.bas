Sub A()
10 sMsg = "Go?" &_
  vbCrLf & "Now"
Retry: r = MsgBox(sMsg, vbYesNo, "T")
If r = vbYes Then
  MsgBox "x"
ElseIf r = vbNo Then
  GoTo Retry
End If
End Sub
