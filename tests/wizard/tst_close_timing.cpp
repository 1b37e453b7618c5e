// How long closing the wizard takes on a real X server, against a bare window
// of the same size with a menu bar, closed the same way (Escape): the wizard
// with its real settings file, and with the settings kept in memory (what the
// close costs without the disk). Reported, not asserted: wall-clock figures
// depend on the machine. Run it alone for figures that mean something:
// ctest --preset default -R tst_close_timing --verbose
#include "wizard_fixture.h"

#include "fonts.h"
#include "settings_store.h"
#include "user_settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kRuns = 15;

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds from the Escape key to the window being gone.
double TimeEscape(QWidget* window)
{
    QPointer<QWidget> watched(window);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double ms = timer.nsecsElapsed() / 1e6;
    return watched ? -1.0 : ms;
}

} // namespace

class TestCloseTiming : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::RegisterFontSubstitutions(); }
    void closeCosts();
};

void TestCloseTiming::closeCosts()
{
    QList<double> wizard;
    QList<double> inMemory;
    QList<double> bare;
    const QString store = platform::UserSettingsFilePath(settings::kAppName);
    for (int run = 0; run < kRuns; ++run) {
        for (const bool real : {true, false}) {
            WizardRun wizardRun({}, real);
            QVERIFY(wizardRun.activeWindow);
            QFile::remove(store);
            const double ms = TimeEscape(wizardRun.window);
            QVERIFY2(ms >= 0, "the wizard did not close");
            (real ? wizard : inMemory) << ms;
            // The close saved the settings, where they are kept.
            if (real)
                QVERIFY(QFile::exists(store));
            else
                QCOMPARE(wizardRun.fake.storeWrites, 1);
        }
        {
            auto* window = new QMainWindow;
            window->setAttribute(Qt::WA_DeleteOnClose);
            QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
            file->addAction(QStringLiteral("E&xit"), window, &QWidget::close);
            window->menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
            auto* client = new QWidget(window);
            client->setFixedSize(350, 194);   // the wizard's client area
            window->setCentralWidget(client);
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
            connect(escape, &QShortcut::activated, window, &QWidget::close);
            window->show();
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            const double ms = TimeEscape(window);
            QVERIFY2(ms >= 0, "the bare window did not close");
            bare << ms;
        }
    }
    qInfo("closing by Escape, median of %d: wizard %.2f ms (settings in memory: %.2f ms), "
          "bare window %.2f ms; wizard / bare window = %.1f",
          kRuns, Median(wizard), Median(inMemory), Median(bare), Median(wizard) / Median(bare));
}

QTEST_MAIN(TestCloseTiming)
#include "tst_close_timing.moc"
