If MsgBox("Delete?", vbQuestion Or vbOKCancel Or vbDefaultButton2) = vbOK Then
    Kill sFile
End If
