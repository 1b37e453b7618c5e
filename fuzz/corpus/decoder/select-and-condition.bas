r = MsgBox(Prompt:="Save?", Buttons:=vbYesNo)
Select Case r
  Case vbYes: Save
  Case Else
End Select
If vbCancel = MsgBox ("x", vbOKCancel) Then End
