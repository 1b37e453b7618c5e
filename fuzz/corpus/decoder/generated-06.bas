Dim sPrompt     As String

	sPrompt = ""

	MsgBox sPrompt, vbInformation + vbOKOnly


