#include "send_keys.h"

#include "desktop.h"

#include <QHash>

namespace platform {

namespace {

constexpr int kMaxRepeat = 65535;

struct NamedKey {
    int key;
    const char* text;
};

const QHash<QString, NamedKey>& NamedKeys()
{
    static const QHash<QString, NamedKey> keys = [] {
        QHash<QString, NamedKey> table{
            {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, ""}},
            {QStringLiteral("BS"), {Qt::Key_Backspace, ""}},
            {QStringLiteral("BKSP"), {Qt::Key_Backspace, ""}},
            {QStringLiteral("BREAK"), {Qt::Key_Pause, ""}},
            {QStringLiteral("CAPSLOCK"), {Qt::Key_CapsLock, ""}},
            {QStringLiteral("DELETE"), {Qt::Key_Delete, ""}},
            {QStringLiteral("DEL"), {Qt::Key_Delete, ""}},
            {QStringLiteral("DOWN"), {Qt::Key_Down, ""}},
            {QStringLiteral("END"), {Qt::Key_End, ""}},
            {QStringLiteral("ENTER"), {Qt::Key_Return, "\r"}},
            {QStringLiteral("ESC"), {Qt::Key_Escape, ""}},
            {QStringLiteral("HELP"), {Qt::Key_Help, ""}},
            {QStringLiteral("HOME"), {Qt::Key_Home, ""}},
            {QStringLiteral("INSERT"), {Qt::Key_Insert, ""}},
            {QStringLiteral("INS"), {Qt::Key_Insert, ""}},
            {QStringLiteral("LEFT"), {Qt::Key_Left, ""}},
            {QStringLiteral("NUMLOCK"), {Qt::Key_NumLock, ""}},
            {QStringLiteral("PGDN"), {Qt::Key_PageDown, ""}},
            {QStringLiteral("PGUP"), {Qt::Key_PageUp, ""}},
            {QStringLiteral("PRTSC"), {Qt::Key_Print, ""}},
            {QStringLiteral("RIGHT"), {Qt::Key_Right, ""}},
            {QStringLiteral("SCROLLLOCK"), {Qt::Key_ScrollLock, ""}},
            {QStringLiteral("TAB"), {Qt::Key_Tab, "\t"}},
            {QStringLiteral("UP"), {Qt::Key_Up, ""}},
        };
        for (int n = 1; n <= 16; ++n)
            table.insert(QStringLiteral("F%1").arg(n), {Qt::Key_F1 + n - 1, ""});
        return table;
    }();
    return keys;
}

// The stroke that types `c`, as a US keyboard would send it.
KeyStroke CharStroke(const QString& c, Qt::KeyboardModifiers modifiers)
{
    KeyStroke stroke;
    const QChar ch = c.front();
    if (c.size() > 1) {
        stroke.key = Qt::Key_unknown;   // a character beyond the basic plane
    } else if (ch.isLetter() && ch.isUpper()) {
        modifiers |= Qt::ShiftModifier;
        stroke.key = ch.unicode();
    } else {
        stroke.key = ch.toUpper().unicode();
    }
    stroke.modifiers = modifiers;
    // Ctrl and Alt combinations type nothing; Shift types the capital.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        stroke.text = (modifiers & Qt::ShiftModifier) ? c.toUpper() : c;
    return stroke;
}

class Parser {
public:
    explicit Parser(const QString& keys) : mKeys(keys) {}

    QList<KeyStroke> Run()
    {
        Sequence(Qt::NoModifier, 0);
        return mStrokes;
    }

private:
    [[noreturn]] void Fail(const QString& why) const
    {
        throw Error(QStringLiteral("Invalid keystrokes \"%1\": %2").arg(mKeys, why));
    }

    // Keys up to the end, or up to the ")" that closes the group at `depth`
    // (0: the whole text). Each group is one level of recursion, hence the limit.
    void Sequence(Qt::KeyboardModifiers held, int depth)
    {
        const bool inGroup = depth > 0;
        if (depth > kMaxKeyGroupNesting)
            Fail(QStringLiteral("parentheses nested more than %1 deep").arg(kMaxKeyGroupNesting));
        Qt::KeyboardModifiers pending = Qt::NoModifier;
        while (mPos < mKeys.size()) {
            const QChar c = mKeys.at(mPos);
            if (c == QLatin1Char('+') || c == QLatin1Char('^') || c == QLatin1Char('%')) {
                pending |= c == QLatin1Char('+') ? Qt::ShiftModifier
                         : c == QLatin1Char('^') ? Qt::ControlModifier
                                                 : Qt::AltModifier;
                ++mPos;
                continue;
            }
            if (c == QLatin1Char('(')) {
                ++mPos;
                const qsizetype before = mStrokes.size();
                Sequence(held | pending, depth + 1);
                if (mStrokes.size() == before)
                    Fail(QStringLiteral("empty parentheses"));
            } else if (c == QLatin1Char(')')) {
                if (!inGroup)
                    Fail(QStringLiteral("\")\" without \"(\""));
                if (pending)
                    Fail(QStringLiteral("a modifier with no key before \")\""));
                ++mPos;
                return;
            } else if (c == QLatin1Char('{')) {
                Braced(held | pending);
            } else if (c == QLatin1Char('}')) {
                Fail(QStringLiteral("\"}\" without \"{\""));
            } else if (c == QLatin1Char('~')) {
                mStrokes.append(KeyStroke{Qt::Key_Return, held | pending, QStringLiteral("\r")});
                ++mPos;
            } else if (c.category() == QChar::Other_Control || c.isLowSurrogate()) {
                Fail(QStringLiteral("character %1 cannot be typed").arg(int(c.unicode())));
            } else {
                qsizetype length = 1;
                if (c.isHighSurrogate()) {
                    if (mPos + 1 >= mKeys.size() || !mKeys.at(mPos + 1).isLowSurrogate())
                        Fail(QStringLiteral("broken character"));
                    length = 2;
                }
                Emit(CharStroke(mKeys.mid(mPos, length), held | pending), 1);
                mPos += length;
            }
            pending = Qt::NoModifier;
        }
        if (inGroup)
            Fail(QStringLiteral("\"(\" without \")\""));
        if (pending)
            Fail(QStringLiteral("a modifier with no key after it"));
    }

    // "{NAME}", "{NAME n}", "{c}", "{c n}", and "{}}" for a literal brace.
    void Braced(Qt::KeyboardModifiers modifiers)
    {
        qsizetype close = -1;
        if (mKeys.mid(mPos, 3) == QLatin1String("{}}"))
            close = mPos + 2;
        else if (mKeys.mid(mPos, 2) == QLatin1String("{}") && mKeys.indexOf(QLatin1Char('}'), mPos + 2) >= 0)
            close = mKeys.indexOf(QLatin1Char('}'), mPos + 2);   // "{} n}"
        else
            close = mKeys.indexOf(QLatin1Char('}'), mPos + 1);
        if (close < 0)
            Fail(QStringLiteral("\"{\" without \"}\""));
        const QString inner = mKeys.mid(mPos + 1, close - mPos - 1);
        mPos = close + 1;

        QString name = inner;
        int count = 1;
        const qsizetype space = inner.lastIndexOf(QLatin1Char(' '));
        if (space > 0) {
            const QString digits = inner.mid(space + 1);
            bool ok = !digits.isEmpty();
            for (QChar d : digits)
                ok = ok && d >= QLatin1Char('0') && d <= QLatin1Char('9');
            count = ok ? digits.toInt(&ok) : 0;
            if (!ok || count > kMaxRepeat)
                Fail(QStringLiteral("bad repeat count in {%1}").arg(inner));
            name = inner.left(space);
        }
        if (name.isEmpty())
            Fail(QStringLiteral("empty braces"));

        const bool oneChar = name.size() == 1 || (name.size() == 2 && name.at(0).isHighSurrogate()
                                                  && name.at(1).isLowSurrogate());
        if (oneChar) {
            if (name.at(0).category() == QChar::Other_Control)
                Fail(QStringLiteral("character %1 cannot be typed").arg(int(name.at(0).unicode())));
            Emit(CharStroke(name, modifiers), count);
            return;
        }
        const auto found = NamedKeys().constFind(name.toUpper());
        if (found == NamedKeys().constEnd())
            Fail(QStringLiteral("unknown key {%1}").arg(name));
        Emit(KeyStroke{found->key, modifiers,
                       (modifiers & (Qt::ControlModifier | Qt::AltModifier))
                           ? QString() : QString::fromLatin1(found->text)},
             count);
    }

    void Emit(const KeyStroke& stroke, int count)
    {
        for (int i = 0; i < count; ++i)
            mStrokes.append(stroke);
    }

    const QString& mKeys;
    qsizetype mPos = 0;
    QList<KeyStroke> mStrokes;
};

} // namespace

QList<KeyStroke> ParseSendKeys(const QString& keys)
{
    return Parser(keys).Run();
}

} // namespace platform
