// A real window manager (Debian's openbox) on the test's X server, for the
// tests where a frame around the windows matters. Stopped when it goes out of
// scope.
#pragma once

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

class WindowManager {
public:
    WindowManager()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty())
            return;
        mProcess.setProgram(program);
        mProcess.setArguments({QStringLiteral("--sm-disable")});
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start();
        if (!mProcess.waitForStarted())
            return;
        // Ready once it has claimed the screen (the EWMH check window).
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && mProcess.state() == QProcess::Running) {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            xprop.waitForFinished();
            if (xprop.readAllStandardOutput().contains("window id")) {
                // The check window comes before the manager has finished
                // starting; a window it adopts while starting may be placed by
                // its own rules.
                QTest::qWait(500);
                mRunning = mProcess.state() == QProcess::Running;
                return;
            }
            QTest::qWait(50);
        }
    }
    ~WindowManager()
    {
        mProcess.terminate();
        if (!mProcess.waitForFinished(3000))
            mProcess.kill();
        mProcess.waitForFinished();
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return mRunning; }

private:
    QProcess mProcess;
    bool mRunning = false;
};

// How far the outer frame of `window` stands from the centre of the screen,
// in pixels.
inline QPoint OffCentre(const QWidget* window)
{
    const QRect frame = window->windowHandle()->frameGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QPoint(frame.left() - (screen.width() - frame.width()) / 2,
                  frame.top() - (screen.height() - frame.height()) / 2);
}

inline QString OffCentreText(const QWidget* window)
{
    const QPoint off = OffCentre(window);
    return QStringLiteral("%1,%2").arg(off.x()).arg(off.y());
}

// Centred to the pixel: the rules round to whole twips or pixels.
inline bool Centred(const QWidget* window)
{
    const QPoint off = OffCentre(window);
    return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
}
