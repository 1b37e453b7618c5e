// Keystrokes in the classic notation: "+" Shift, "^" Ctrl, "%" Alt, "~" Enter,
// "{ENTER}", "{TAB}", "{F1}", "{+}" for a literal "+", "{LEFT 3}" for a repeat,
// parentheses to hold modifiers over several keys, plain characters.
#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace platform {

struct KeyStroke {
    int key = 0;                                   // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;                                  // what the key types, if anything

    bool operator==(const KeyStroke& other) const
    {
        return key == other.key && modifiers == other.modifiers && text == other.text;
    }
};

// How deep parentheses may nest.
inline constexpr int kMaxKeyGroupNesting = 32;

// The key strokes of `keys`, in order. Throws Error on notation it does not
// know (an unknown key name, an unbalanced brace or parenthesis, parentheses
// nested deeper than kMaxKeyGroupNesting, a modifier with nothing to act on,
// a bad repeat count, a control character).
QList<KeyStroke> ParseSendKeys(const QString& keys);

} // namespace platform
