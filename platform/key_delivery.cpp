#include "key_delivery.h"

#include "desktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

QWidget* KeyTarget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void DeliverOne(const KeyStroke& stroke)
{
    QPointer<QWidget> target = KeyTarget();
    if (!target)
        return;
    // QApplication offers a sent key press to the shortcuts first (menus'
    // access keys, actions), as it does for the keyboard's own.
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(target, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

void DeliverKeys(const QList<KeyStroke>& strokes, bool wait)
{
    if (strokes.isEmpty())
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !KeyTarget())
        throw Error(QStringLiteral("Cannot send keystrokes: no window of this program is active."));
    if (wait) {
        for (const KeyStroke& stroke : strokes)
            DeliverOne(stroke);
        return;
    }
    // Each stroke goes to whatever has the focus when the event loop gets to it,
    // as typed keys would.
    QTimer::singleShot(0, QCoreApplication::instance(), [strokes] {
        for (const KeyStroke& stroke : strokes)
            DeliverOne(stroke);
    });
}

} // namespace platform
