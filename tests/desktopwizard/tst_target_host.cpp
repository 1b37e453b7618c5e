// The wizard as a program of its own, on the recording desktop: Finish
// pastes into the window remembered at the start (by its handle) or named by
// its title (another program's window, by its handle), and every way of not
// reaching it ends in the notice with the reason and how to paste by hand
// below it, the code on the clipboard and no keys sent.
#include "wizard_fixture.h"
#include "target_host.h"
#include "vbinst.h"

#include <QPushButton>
#include <QTest>

namespace {

const QString kNotice = QStringLiteral("Unable to find active code window -- generated code copied to clipboard only.");
const QString kPasteByHand = QStringLiteral("Paste the code with Ctrl+V.");
const QString kEditorTitle = QStringLiteral("Module1.bas - Editor");
const QString kWizardTitle = QStringLiteral("Tolva Message Box Wizard");

QString NoticeWith(const QString& reason)
{
    return kNotice + QStringLiteral("\n\n") + reason + QStringLiteral("\n\n") + kPasteByHand;
}

// The program's host, in place for the wizard while it lives.
struct Hosted {
    explicit Hosted(desktopwizard::Target target) : host(std::move(target)) { goVBInst = &host; }
    ~Hosted() { goVBInst = nullptr; }
    Hosted(const Hosted&) = delete;
    Hosted& operator=(const Hosted&) = delete;
    desktopwizard::TargetHost host;
};

void LeaveOpen(platform::FakeDesktop& fake)
{
    WizardRun::store(fake, settings::kSectionOptions, settings::kKeyFinishOption, QStringLiteral("0"));
}

} // namespace

class TestTargetHost : public QObject {
    Q_OBJECT

private slots:
    void finishReachesTheRememberedWindow_data();
    void finishReachesTheRememberedWindow();
    void titledTargetIsTheOneWindowOfAnotherProgram_data();
    void titledTargetIsTheOneWindowOfAnotherProgram();
};

void TestTargetHost::finishReachesTheRememberedWindow_data()
{
    QTest::addColumn<platform::WindowHandle>("activeAtStart");   // what the desktop reports at the start
    QTest::addColumn<QString>("unreachable");   // the desktop's refusal, if any
    QTest::addColumn<bool>("stillOpen");        // the window is still there at Finish
    QTest::addColumn<QString>("reason");        // the notice's second part; empty: pasted

    QTest::newRow("open") << platform::WindowHandle(0x2a00007) << QString() << true << QString();
    QTest::newRow("closed before Finish") << platform::WindowHandle(0x2a00007) << QString() << false
                                          << QStringLiteral("The target window is no longer open.");
    QTest::newRow("none active at the start") << platform::WindowHandle(0) << QString() << true
                                              << QStringLiteral("No window was active when the wizard started.");
    QTest::newRow("window system without access")
        << platform::WindowHandle(0) << QStringLiteral("Windows of other programs can be reached on an X11 desktop only.")
        << true << QStringLiteral("Windows of other programs can be reached on an X11 desktop only.");
}

void TestTargetHost::finishReachesTheRememberedWindow()
{
    QFETCH(platform::WindowHandle, activeAtStart);
    QFETCH(QString, unreachable);
    QFETCH(bool, stillOpen);
    QFETCH(QString, reason);

    platform::FakeDesktop desktop;
    desktop.activeWindow = activeAtStart;
    desktop.unreachable = unreachable;
    std::optional<Hosted> hosted;
    {
        platform::DesktopScope scope(desktop);
        hosted.emplace(desktopwizard::ActiveWindowTarget());
    }
    WizardRun run([&](platform::FakeDesktop& fake) {
        LeaveOpen(fake);
        fake.unreachable = unreachable;
        if (stillOpen && activeAtStart)
            fake.windowHandles = {activeAtStart};
    });
    Type(QStringLiteral("Hi"));
    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);

    QVERIFY(run.fake.clipboard.contains(QStringLiteral("\"Hi\"")));
    QVERIFY(run.fake.activated.isEmpty());   // never looked for by a title
    if (reason.isEmpty()) {
        QCOMPARE(run.fake.activatedHandles, QList<platform::WindowHandle>{activeAtStart});
        QCOMPARE(run.fake.sentKeys, (platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}}));
        QVERIFY(run.fake.msgBoxes.isEmpty());
    } else {
        QVERIFY(run.fake.activatedHandles.isEmpty());
        QVERIFY(run.fake.sentKeys.isEmpty());
        QCOMPARE(run.fake.msgBoxes.size(), 1);
        QCOMPARE(run.fake.msgBoxes[0].prompt, NoticeWith(reason));
        QCOMPARE(run.fake.msgBoxes[0].style, 16);
    }
}

void TestTargetHost::titledTargetIsTheOneWindowOfAnotherProgram_data()
{
    using Windows = QMap<platform::WindowHandle, QString>;
    QTest::addColumn<QString>("title");
    QTest::addColumn<Windows>("foreignWindows");   // other programs' windows by title
    QTest::addColumn<QString>("reason");           // the notice's second part; empty: pasted

    const Windows editorAndBackup{{0x2a00007, kEditorTitle}, {0x2c00007, kEditorTitle + QStringLiteral(".bak")}};
    QTest::newRow("one window") << kEditorTitle << editorAndBackup << QString();
    QTest::newRow("none") << QStringLiteral("Module2.bas - Editor") << editorAndBackup
                          << QStringLiteral("No window with the title \"Module2.bas - Editor\" is open.");
    QTest::newRow("two windows") << kEditorTitle << Windows{{0x2a00007, kEditorTitle}, {0x2e00007, kEditorTitle}}
                                 << QStringLiteral("2 windows have the title \"%1\"; the keys are sent to none of them.")
                                        .arg(kEditorTitle);
    // The keys would go to the wizard itself; another wizard's window of the
    // same title does not make it any better.
    QTest::newRow("the wizard's own window")
        << kWizardTitle << Windows{{0x2a00007, kWizardTitle}}
        << QStringLiteral("\"%1\" is a window of the wizard itself; the code is pasted only into a window of another "
                          "program.")
               .arg(kWizardTitle);
}

void TestTargetHost::titledTargetIsTheOneWindowOfAnotherProgram()
{
    using Windows = QMap<platform::WindowHandle, QString>;
    QFETCH(QString, title);
    QFETCH(Windows, foreignWindows);
    QFETCH(QString, reason);

    Hosted hosted(desktopwizard::TitledTarget(title));
    WizardRun run([&](platform::FakeDesktop& fake) {
        LeaveOpen(fake);
        fake.foreignTitles = foreignWindows;
        fake.windowHandles = foreignWindows.keys();
    });
    QCOMPARE(run.window->windowTitle(), kWizardTitle);
    Type(QStringLiteral("Hi"));
    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);

    QVERIFY(run.fake.clipboard.contains(QStringLiteral("\"Hi\"")));
    QVERIFY(run.fake.activated.isEmpty());   // never this program's windows by their title
    if (reason.isEmpty()) {
        QCOMPARE(run.fake.activatedHandles, QList<platform::WindowHandle>{foreignWindows.key(title)});
        QCOMPARE(run.fake.sentKeys, (platform::FakeDesktop::SendKeysCalls{{QStringLiteral("+{INSERT}"), true}}));
        QVERIFY(run.fake.msgBoxes.isEmpty());
    } else {
        QVERIFY(run.fake.activatedHandles.isEmpty());
        QVERIFY(run.fake.sentKeys.isEmpty());
        QCOMPARE(run.fake.msgBoxes.size(), 1);
        QCOMPARE(run.fake.msgBoxes[0].prompt, NoticeWith(reason));
    }
}

QTEST_MAIN(TestTargetHost)
#include "tst_target_host.moc"
