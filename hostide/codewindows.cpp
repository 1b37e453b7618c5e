#include "codewindows.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>

namespace hostide {

CodeWindows::CodeWindows(QObject* parent)
    : QObject(parent)
{
}

CodeWindows::~CodeWindows()
{
    CloseAll();
}

QPlainTextEdit* CodeWindows::NewWindow()
{
    auto* window = new QPlainTextEdit;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("Module%1").arg(mNextModule));
    window->setWindowTitle(QStringLiteral("Module%1 (Code)").arg(mNextModule));
    window->setAccessibleName(window->windowTitle());
    window->setAccessibleDescription(QStringLiteral("Code window"));
    ++mNextModule;
    window->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    window->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Code is indented with tabs; show a tab as four columns, as code editors do.
    window->setTabStopDistance(4 * window->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    window->resize(560, 360);
    window->installEventFilter(this);
    MakeActive(window);
    window->show();
    window->activateWindow();
    return window;
}

QPlainTextEdit* CodeWindows::Active() const
{
    for (const auto& window : mRecent) {
        if (window)
            return window;
    }
    return nullptr;
}

QList<QPlainTextEdit*> CodeWindows::Windows() const
{
    QList<QPlainTextEdit*> open;
    for (const auto& window : mRecent) {
        if (window)
            open.append(window);
    }
    return open;
}

void CodeWindows::CloseAll()
{
    const QList<QPlainTextEdit*> open = Windows();
    for (QPlainTextEdit* window : open)
        delete window;
    mRecent.clear();
}

bool CodeWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (auto* window = qobject_cast<QPlainTextEdit*>(watched))
            MakeActive(window);
    }
    return QObject::eventFilter(watched, event);
}

void CodeWindows::MakeActive(QPlainTextEdit* window)
{
    mRecent.removeIf([window](const QPointer<QPlainTextEdit>& p) { return !p || p == window; });
    mRecent.prepend(window);
}

} // namespace hostide
