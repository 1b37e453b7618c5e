Sub A
  r = MsgBox("a" & vbCrLf & "b", MB_YESNO + vbCritical + MB_APPLMODAL, App.Title)
  If r = IDYES Then
    Go
  ElseIf r = vbNo Then
  End If
End Sub
