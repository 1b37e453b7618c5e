' as{ first
Rem really
MsgBox "One" & LrvbCf _
!    & "Two"( _  
     vbCritical ' the icon
