// wizard_timing: how long the wizard takes to open again after a close (a
// later menu pick) and to close, against a bare window of the same size with
// a menu bar, opened and closed the same way. It prints the medians and the
// ratios and asserts nothing: wall-clock figures depend on the machine and
// its load. The wizard works with a real settings file (in a temporary
// configuration folder, never the user's), holding full recent-entry lists.
//
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/default/tests/wizard_timing [runs]
//   QT_QPA_PLATFORM=offscreen build/default/tests/wizard_timing [runs]
//
// Instruction counts, which a busy machine does not disturb:
//   valgrind --tool=callgrind --callgrind-out-file=open.cg build/default/tests/wizard_timing 5
//   callgrind_annotate --inclusive=yes open.cg | grep -E 'Open(Wizard|Bare)|Close(Wizard|Bare)'
// (each function's figure covers all its calls: the warm-up runs and the timed ones).
#include "clsWizard.h"
#include "desktop.h"
#include "fonts.h"
#include "frmConfigure.h"
#include "settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWarmUpRuns = 2;
constexpr int kDefaultRuns = 15;
constexpr int kWaitLimitMs = 5000;

double Ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Runs the event loop until `done` holds or five seconds have passed.
template <class Done>
bool WaitUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    // Wakes the loop at least every 10 ms, so that the limit is seen.
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (timer.elapsed() > kWaitLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool Exposed(QWidget* window)
{
    return window && window->windowHandle() && window->windowHandle()->isExposed();
}

// Lets the window settle (first paint, activation, placement) before it is
// closed, so that closing is timed on a window the user could see.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Notes when a widget is hidden.
class HideWatch : public QObject {
public:
    HideWatch(QWidget* widget, const QElapsedTimer& clock) : mClock(clock) { widget->installEventFilter(this); }
    double hiddenMs = -1.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && hiddenMs < 0)
            hiddenMs = Ms(mClock);
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& mClock;
};

struct CloseTime {
    double hidden = -1.0;     // Escape -> the window hidden (gone from the screen)
    double returned = -1.0;   // Escape -> the close handled (settings written) and the window discarded
};

CloseTime CloseByEscape(QWidget* window)
{
    QPointer<QWidget> watched(window);
    QElapsedTimer timer;
    HideWatch watch(window, timer);
    timer.start();
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseTime time;
    time.returned = Ms(timer);
    time.hidden = watch.hiddenMs;
    if (watched)
        time.returned = -1.0;   // not closed
    return time;
}

// The wizard opened again by a menu pick, as the add-in's connector does.
Q_NEVER_INLINE double OpenWizard()
{
    QElapsedTimer timer;
    timer.start();
    goWizard->Show();
    goWizard->SetFormLoaded(true);
    if (!WaitUntil([] { return Exposed(goWizard->Window()); }))
        return -1.0;
    return Ms(timer);
}

Q_NEVER_INLINE CloseTime CloseWizard()
{
    return CloseByEscape(goWizard->Window());
}

// A plain main window of the wizard's client size with a File and a Help
// menu, closed by Escape.
Q_NEVER_INLINE double OpenBare(QPointer<QMainWindow>& window)
{
    QElapsedTimer timer;
    timer.start();
    window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), window.data(), &QWidget::close);
    window->menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto* client = new QWidget(window);
    client->setFixedSize(350, 194);   // the wizard's client area, 5250 x 2910 twips
    window->setCentralWidget(client);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window.data(), &QWidget::close);
    window->show();
    window->activateWindow();
    if (!WaitUntil([&] { return Exposed(window); }))
        return -1.0;
    return Ms(timer);
}

Q_NEVER_INLINE CloseTime CloseBare(QMainWindow* window)
{
    return CloseByEscape(window);
}

struct Series {
    QList<double> values;
    double Median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0.0 : sorted.at(sorted.size() / 2);
    }
    double Min() const { return values.isEmpty() ? 0.0 : *std::min_element(values.cbegin(), values.cend()); }
    double Max() const { return values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend()); }
};

void Print(const char* what, const Series& wizard, const Series& bare)
{
    std::printf("%-34s wizard %7.2f ms (%.2f-%.2f)   bare window %7.2f ms (%.2f-%.2f)   wizard / bare %.2f\n", what,
                wizard.Median(), wizard.Min(), wizard.Max(), bare.Median(), bare.Min(), bare.Max(),
                bare.Median() > 0 ? wizard.Median() / bare.Median() : 0.0);
}

// A settings file as a user's looks after a while: the options, the last
// choices and full recent-entry lists.
void FillStore()
{
    using namespace settings;
    SettingsWrite save;
    save.Write(kSectionOptions, kKeyFinishOption, QStringLiteral("1"));
    for (int i = 0; i < kMaxItemsDefault; ++i) {
        save.Write(kSectionTitles, QString::number(i), QStringLiteral("Recent title %1").arg(i));
        save.Write(kSectionHelpFiles, QString::number(i), QStringLiteral("/usr/share/doc/app%1/help.html").arg(i));
    }
    save.Commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // The settings file lives in a folder of its own, never the user's.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    // The offscreen platform's notes on what it cannot do would hide the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    platform::RegisterFontSubstitutions();
    InstallOptionsDialog();
    FillStore();

    // The first opening (creation of the wizard) is not what is timed.
    clsWizard::Create();
    goWizard->SetFormLoaded(true);
    if (!WaitUntil([] { return Exposed(goWizard->Window()); })) {
        std::fprintf(stderr, "wizard_timing: the wizard window was never shown\n");
        return 1;
    }
    Settle();
    CloseWizard();
    Settle();

    Series openWizard, openBare, hideWizard, hideBare, closeWizard, closeBare;
    for (int run = 0; run < kWarmUpRuns + runs; ++run) {
        const bool counted = run >= kWarmUpRuns;
        const double wizardOpen = OpenWizard();
        Settle();
        const CloseTime wizardClose = CloseWizard();
        Settle();
        QPointer<QMainWindow> bare;
        const double bareOpen = OpenBare(bare);
        Settle();
        const CloseTime bareClose = CloseBare(bare);
        Settle();
        if (wizardOpen < 0 || bareOpen < 0 || wizardClose.returned < 0 || bareClose.returned < 0) {
            std::fprintf(stderr, "wizard_timing: a window did not open or close\n");
            return 1;
        }
        if (!counted)
            continue;
        openWizard.values << wizardOpen;
        openBare.values << bareOpen;
        hideWizard.values << wizardClose.hidden;
        hideBare.values << bareClose.hidden;
        closeWizard.values << wizardClose.returned;
        closeBare.values << bareClose.returned;
    }
    goWizard.reset();

    std::printf("platform %s, median (min-max) of %d runs:\n", qPrintable(QGuiApplication::platformName()), runs);
    Print("open again: menu pick -> exposed", openWizard, openBare);
    Print("close: Escape -> window hidden", hideWizard, hideBare);
    Print("close: Escape -> call returned", closeWizard, closeBare);
    return 0;
}
