

	MsgBox "Hello" & vbCrLf & "World", vbInformation


