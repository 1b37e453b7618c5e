sP = GetPrompt()

MsgBox sP
