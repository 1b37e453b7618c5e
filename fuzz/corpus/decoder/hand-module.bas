Option Explicit

Private Sub cmdSave_Click()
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

End Sub

Private Sub cmdQuit_Click()
    Dim bDirty As Boolean
    bDirty = True
    ' Ask before leaving
    sMsg = "Really quit?" & vbCrLf & _
           "Unsaved work is lost."
    If MsgBox(sMsg, _
              vbExclamation + vbYesNo) = vbYes Then
        End
    End If
End Sub
