// Message boxes with Visual Basic's style numbers and reply numbers.
#pragma once

#include "msgbox_decision.h"

#include <QString>

class QWidget;

namespace platform {

// What a style number asks for, decided without any window (see the model).
using msgbox::DecideMsgBox;
using msgbox::MsgBoxIcon;
using msgbox::MsgBoxLayout;

// The caption of a reply's button ("OK", "&Cancel", ...).
QString ButtonCaption(int reply);

// Shows a real modal message box and returns the reply. A non-empty help file
// adds a Help button and F1, both of which open the help file and leave the box
// open.
// The spoken names of a box's parts, as a screen reader says them.
// "Information", "Question", "Exclamation", "Critical" or "No icon".
QString IconName(MsgBoxIcon icon);
// The icon of a style number, as DecideMsgBox reads it.
QString IconName(int style);
// The buttons of a style number's group: "Yes, No, Cancel".
QString ButtonGroupName(int style);
// A sample button of a group, `index` 1 to 3 from the left:
// "Yes, No, Cancel group: No, second button". Empty where the group has no
// such button.
QString SampleButtonName(int buttonGroup, int index);

int ShowMessageBox(const QString& prompt, int style, const QString& title,
                   const QString& helpFile, qint32 context, QWidget* parent = nullptr);

} // namespace platform
