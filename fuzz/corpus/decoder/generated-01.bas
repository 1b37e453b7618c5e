Dim sPrompt     As String
Dim sTitle      As String
Dim nReply      As Integer

	sPrompt = "Save changes?"
	sTitle = "Editor"

	nReply = MsgBox (sPrompt, vbQuestion + vbYesNoCancel + vbDefaultButton1, sTitle)

	Select Case nReply
		Case vbYes:
		Case vbNo:
		Case vbCancel:
	End Select

