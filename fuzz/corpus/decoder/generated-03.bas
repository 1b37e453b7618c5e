

	MsgBox "Disk full", vbCritical + vbOKOnly + vbSystemModal,, "app.hlp", 12


