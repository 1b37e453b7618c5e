Dim r As Integer
r = MSGBOX("Go?", vbYesNo)
Select Case r
Case vbYes: Go
Case Else
End Select
