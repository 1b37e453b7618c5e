Dim sPrompt     As String
Dim sTitle      As String
Dim nReply      As Integer

	sPrompt = "Save ""it""?" & Chr(13) & Chr(10) & Chr(13) & Chr(10) & "Grüße"
	sTitle = "T"

	nReply = MsgBox (sPrompt, MB_ICONQUESTION + MB_YESNOCANCEL + MB_DEFBUTTON2 + MB_SYSTEMMODAL, sTitle)

	Select Case nReply
		Case IDYES:
		Case IDNO:
		Case IDCANCEL:
	End Select

