// Message boxes with Visual Basic's style numbers and reply numbers.
#pragma once

#include <QString>
#include <QVector>

class QWidget;

namespace platform {

enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

// What a style number asks for, decided without any window.
struct MsgBoxLayout {
    QVector<int> buttons;             // VbReply of each button, left to right
    int defaultIndex = 0;             // index into `buttons` of the default, focused button
    int escapeReply = 0;              // the answer of Escape; 0: Escape does nothing
    MsgBoxIcon icon = MsgBoxIcon::None;
    bool systemModal = false;         // 4096: application-modal and always on top
};

// Icon 16/32/48/64, button group 0..5, default button 0/256/512, modality 4096.
// Values outside these tables mean no icon, OK only, the first button.
// Escape answers Cancel where the group has one, OK for the OK-only box and
// nothing otherwise (the box then has to be answered with a button).
MsgBoxLayout DecideMsgBox(int style);

// The caption of a reply's button ("OK", "&Cancel", ...).
QString ButtonCaption(int reply);

// Shows a real modal message box and returns the reply. A non-empty help file
// adds a Help button and F1, both of which open the help file and leave the box
// open.
int ShowMessageBox(const QString& prompt, int style, const QString& title,
                   const QString& helpFile, qint32 context, QWidget* parent = nullptr);

} // namespace platform
