' ask first
Rem really
MsgBox "One" & vbCrLf _
     & "Two", _  
     vbCritical ' the icon
