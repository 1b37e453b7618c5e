Dim nReply      As Integer


	nReply = MsgBox ("Sure?", vbQuestion + vbYesNo + vbDefaultButton1, "T" & vbCrLf & "U" & vbCr & "V" & vbLf & "W")

	Select Case nReply
		Case vbYes:
		Case vbNo:
	End Select

