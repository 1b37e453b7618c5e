Dim sMsg As String, sHead$
Let sMsg = "He said ""no""" + "."
sHead = "Note"
sMsg = sMsg & vbNewLine & "Line 2"
MsgBox sMsg, 48, sHead$
