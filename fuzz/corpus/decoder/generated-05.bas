Dim sPrompt     As String
Dim sTitle      As String
Dim sHelpFile   As String
Dim sContextID  As String
Dim nReply      As Integer

	sPrompt = "Grüße, 世界"
	sTitle = "a	b"
	sHelpFile = "x.chm"
	sContextID = 0042

	nReply = MsgBox (sPrompt, vbAbortRetryIgnore + vbDefaultButton3, sTitle, sHelpFile, sContextID)

	Select Case nReply
		Case vbAbort:
		Case vbRetry:
		Case vbIgnore:
	End Select

