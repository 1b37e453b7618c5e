
	sPrompt = "x"
	sTitle = "Its"
	sHelpFile = "h.hlp"

	nReply = MsgBox (sPrompt, vbCritical + vbOKCancel + vbDefaultButton1 + vbSystemModal, sTitle, sHelpFile)

	Select Case nReply
		Case vbOK:
		Case vbCancel:
	End Select

