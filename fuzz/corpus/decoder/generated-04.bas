
	sPrompt = vbCrLf & """Quoted""" & vbCrLf & vbCrLf & "end"

	nReply = MsgBox (sPrompt, vbExclamation + vbRetryCancel + vbDefaultButton2)

	Select Case nReply
		Case vbRetry:
		Case vbCancel:
	End Select

