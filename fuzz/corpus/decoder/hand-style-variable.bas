nStyle = vbExclamation + vbAbortRetryIgnore
sCtx = "0815"
x = MsgBox("Disk", nStyle, "", "disk.hlp", sCtx) + 1
