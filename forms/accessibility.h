// How the windows read to a screen reader: the few accessible objects that
// the toolkit's own widgets cannot express: a control that stands for a
// choice among named items, a button that marks the chosen one of a set
// without being checkable, and purely decorative pictures that a screen
// reader should not see at all. (The spoken names of a message box's parts
// live with the message box.)
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace platform {

// Leaves `widget` (a shape, a shadow, a pointer drawn beside the real choice)
// out of the accessibility tree; its parent must be a plain QWidget or QFrame.
void MarkDecorative(QWidget* widget);
bool IsDecorative(const QWidget* widget);

// Makes `widget` a chooser: a read-only combo box called `name` whose value
// (its text, as a screen reader reads it) is the chosen item.
void MakeChooser(QWidget* widget, const QString& name, const QString& description);
// Sets the chooser's value and announces the change.
void SetChooserValue(QWidget* widget, const QString& value);
QString ChooserValue(const QWidget* widget);

// Makes `button` one of a set of which one is chosen: checkable in its
// accessible state, while the button itself stays an ordinary push button.
void MakeChoiceButton(QAbstractButton* button);
// Marks `button` chosen or not and announces the change.
void SetChoiceChosen(QAbstractButton* button, bool chosen);

} // namespace platform
