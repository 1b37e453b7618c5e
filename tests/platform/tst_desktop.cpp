// The Qt desktop's remaining facilities, the switch between desktops, the
// recording fake, the clipboard viewer, and caption fitting.
#include "clipboard_viewer.h"
#include "desktop.h"
#include "fake_desktop.h"
#include "qt_desktop.h"
#include "window_place.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace platform;

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void switchingDesktops();
    void appActivate();
    void shell();
    void clipboardViewerIsLookedForInOurFoldersOnly_data();
    void clipboardViewerIsLookedForInOurFoldersOnly();
    void otherProgramsSkipRelativePathEntries_data();
    void otherProgramsSkipRelativePathEntries();
    void profileBareNameInHostIdeFolder();
    void clipboard();
    void screenAndMemory();
    void fakeRecords();
    void clipboardViewerFollowsTheClipboard();
    void fitCaption_data();
    void fitCaption();
    void initTestCase();
    void cleanup();

private:
    QByteArray mPath;
    QString mCurrent;
};

namespace {

// A program that leaves `marker` behind when it runs.
bool PlantProgram(const QString& path, const QString& marker)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace

void TestDesktop::initTestCase()
{
    mPath = qgetenv("PATH");
    mCurrent = QDir::currentPath();
}

void TestDesktop::switchingDesktops()
{
    IDesktop& qt = Desktop();
    QVERIFY(dynamic_cast<QtDesktop*>(&qt));
    InitDesktop(AppInfo{"Quipster", "Quipster 32", "Message box generator", 1, 10, 3201});
    QCOMPARE(Desktop().Application().title, QStringLiteral("Quipster 32"));
    QCOMPARE(Desktop().Application().revision, 3201);
    {
        FakeDesktop fake;
        DesktopScope scope(fake);
        QCOMPARE(&Desktop(), &fake);
        {
            FakeDesktop inner;
            DesktopScope innerScope(inner);
            QCOMPARE(&Desktop(), &inner);
        }
        QCOMPARE(&Desktop(), &fake);
    }
    QCOMPARE(&Desktop(), &qt);
    FakeDesktop fake;
    SetDesktop(&fake);
    SetDesktop(nullptr);
    QCOMPARE(&Desktop(), &qt);
}

void TestDesktop::appActivate()
{
    QWidget code;
    code.setWindowTitle(QStringLiteral("Module1 (Code)"));
    auto* editor = new QPlainTextEdit(&code);
    auto* other = new QLineEdit(&code);
    auto* layout = new QVBoxLayout(&code);
    layout->addWidget(other);
    layout->addWidget(editor);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Form1"));
    QWidget hidden;
    hidden.setWindowTitle(QStringLiteral("Hidden"));
    code.show();
    editor->setFocus();   // remembered as the window's focus widget
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    code.showMinimized();

    QtDesktop desktop;
    desktop.AppActivate(QStringLiteral("Module1 (Code)"));
    QCOMPARE(QApplication::activeWindow(), &code);
    QCOMPARE(QApplication::focusWidget(), editor);
    QVERIFY(!code.isMinimized());

    desktop.AppActivate(QStringLiteral("Form1"));
    QCOMPARE(QApplication::activeWindow(), &form);

    const QStringList absent{"Module1", "module1 (code)", "Hidden", ""};
    for (const QString& caption : absent) {
        try {
            desktop.AppActivate(caption);
            QFAIL(qPrintable(QStringLiteral("found \"%1\"").arg(caption)));
        } catch (const Error& error) {
            QVERIFY2(error.Description().contains(QLatin1Char('"') + caption + QLatin1Char('"')),
                     qPrintable(error.Description()));
        }
    }
    QCOMPARE(QApplication::activeWindow(), &form);
}

void TestDesktop::shell()
{
    QTemporaryDir dir;
    QtDesktop desktop;
    // Not a command line: nothing of it reaches a shell.
    const QString marker = dir.filePath(QStringLiteral("marker"));
    const QStringList missing{"no-such-program-here", "true; touch " + marker, ""};
    for (const QString& program : missing) {
        try {
            desktop.Shell(program);
            QFAIL(qPrintable(QStringLiteral("started \"%1\"").arg(program)));
        } catch (const Error& error) {
            QVERIFY2(error.Description().contains(QLatin1Char('"') + program + QLatin1Char('"')),
                     qPrintable(error.Description()));
        }
    }
    QVERIFY(!QFile::exists(marker));

    // "Clipbrd.exe", in any case, is our clipboard viewer.
    QCOMPARE(ResolveProgram(QStringLiteral("CLIPBRD.EXE"), QStringLiteral(CLIPBOARD_VIEWER_DIR)),
             QDir(QStringLiteral(CLIPBOARD_VIEWER_DIR)).filePath(QStringLiteral("clipboard-viewer")));
    QVERIFY(!ResolveProgram(QStringLiteral("sh")).isEmpty());
}

void TestDesktop::clipboardViewerIsLookedForInOurFoldersOnly_data()
{
    QTest::addColumn<QString>("programAt"); // the running program's folder; empty: not known
    QTest::addColumn<QString>("viewerAt");
    QTest::addColumn<QString>("pathVariable");
    QTest::addColumn<bool>("found");

    const QString bin = QStringLiteral("prefix/" TOLVA_INSTALL_BINDIR);
    const QString libexec = QStringLiteral("prefix/" TOLVA_INSTALL_LIBEXECDIR);
    QTest::newRow("next to the program") << "build/out" << "build/out" << "/usr/bin" << true;
    QTest::newRow("the install's programs, run from its helpers")
        << libexec << bin << "/usr/bin" << true;
    QTest::newRow("the install's helpers, run from its programs")
        << bin << libexec << "/usr/bin" << true;
    QTest::newRow("only on PATH") << bin << "elsewhere" << "<root>/elsewhere" << false;
    QTest::newRow("in the current folder, PATH has .") << bin << "current" << "." << false;
    QTest::newRow("in the current folder, program folder not known") << QString() << "current"
                                                                       << "/usr/bin" << false;
}

// The viewer is ours: it is never taken from PATH, and above all not from a
// relative entry that makes the current folder a place to plant one.
void TestDesktop::clipboardViewerIsLookedForInOurFoldersOnly()
{
    QFETCH(QString, programAt);
    QFETCH(QString, viewerAt);
    QFETCH(QString, pathVariable);
    QFETCH(bool, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString marker = root.filePath(QStringLiteral("started"));
    const QString viewer = root.filePath(viewerAt + QStringLiteral("/clipboard-viewer"));
    QVERIFY(PlantProgram(viewer, marker));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("current")));
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("current"))));
    qputenv("PATH", QFile::encodeName(QString(pathVariable).replace(QStringLiteral("<root>"), root.path())));
    const QString programDir = programAt.isEmpty() ? QString() : root.filePath(programAt);
    if (!programDir.isEmpty())
        QVERIFY(QDir().mkpath(programDir));

    QCOMPARE(ResolveProgram(QStringLiteral("Clipbrd.exe"), programDir), found ? viewer : QString());
    if (found)
        return;
    // Started from this test's own folder, which holds no viewer: refused,
    // naming our viewer, and nothing planted has run.
    QtDesktop desktop;
    try {
        desktop.Shell(QStringLiteral("Clipbrd.exe"));
        QFAIL("a viewer was started");
    } catch (const Error& error) {
        QVERIFY2(error.Description().startsWith(QStringLiteral("Cannot start \"clipboard-viewer\"")),
                 qPrintable(error.Description()));
    }
    QVERIFY(!QFile::exists(marker));
}

void TestDesktop::otherProgramsSkipRelativePathEntries_data()
{
    QTest::addColumn<QString>("pathVariable");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder; empty: not found

    QTest::newRow("dot") << "." << QString();
    QTest::newRow("relative folder") << "tools" << QString();
    QTest::newRow("dot before an absolute folder") << ".:<root>/bin" << "bin/tolva-probe";
    QTest::newRow("empty entry, then an absolute folder") << "::<root>/bin" << "bin/tolva-probe";
}

void TestDesktop::otherProgramsSkipRelativePathEntries()
{
    QFETCH(QString, pathVariable);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString marker = root.filePath(QStringLiteral("started"));
    for (const char* at : {"tolva-probe", "tools/tolva-probe", "bin/tolva-probe"})
        QVERIFY(PlantProgram(root.filePath(QString::fromLatin1(at)), marker));
    QVERIFY(QDir::setCurrent(root.path()));
    qputenv("PATH", QFile::encodeName(QString(pathVariable).replace(QStringLiteral("<root>"), root.path())));

    QCOMPARE(ResolveProgram(QStringLiteral("tolva-probe")),
             expected.isEmpty() ? QString() : root.filePath(expected));
    if (!expected.isEmpty())
        return;
    QVERIFY_THROWS_EXCEPTION(Error, QtDesktop().Shell(QStringLiteral("tolva-probe")));
    QVERIFY(!QFile::exists(marker));
}

void TestDesktop::profileBareNameInHostIdeFolder()
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QtDesktop desktop;
    QVERIFY(desktop.WritePrivateProfileString("Add-Ins32", "TolvaMsgBox.clsConnector", "0", "VB.INI"));
    QFile file(dir.filePath(QStringLiteral("host-ide/VB.INI")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n"));
    QString buffer;
    QCOMPARE(desktop.GetPrivateProfileString("add-ins32", "TolvaMsgBox.clsConnector", "", buffer, 255,
                                             "VB.INI"),
             1);
    QCOMPARE(buffer, QStringLiteral("0"));

    // The fake keeps bare names in its own folder, through the same module.
    FakeDesktop fake;
    fake.profileFolder = dir.filePath(QStringLiteral("fake"));
    QVERIFY(fake.WritePrivateProfileString("S", "K", "V", "VB.INI"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("fake/VB.INI"))));
    QCOMPARE(fake.GetPrivateProfileString("s", "k", "", buffer, 255, "VB.INI"), 1);
    QCOMPARE(buffer, QStringLiteral("V"));
}

void TestDesktop::clipboard()
{
    QtDesktop desktop;
    desktop.ClipboardSetText(QStringLiteral("Dim nReply As Integer\r\n"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Dim nReply As Integer\r\n"));
    QCOMPARE(desktop.ClipboardText(), QStringLiteral("Dim nReply As Integer\r\n"));
    desktop.ClipboardClear();
    QCOMPARE(desktop.ClipboardText(), QString());
}

void TestDesktop::fitCaption_data()
{
    // A label at x 100, 20 wide, in a parent 300 wide whose inner edges are
    // 5 pixels in; the long caption needs far more than the 195 pixels up to
    // the parent's inner right edge.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("alignRight");
    QTest::addColumn<bool>("pastParentEdge");
    QTest::addColumn<QRect>("sibling");         // none when null
    QTest::addColumn<bool>("siblingShown");
    QTest::addColumn<int>("width");             // -1: the caption's whole width
    const QString wide = QStringLiteral("A caption far wider than the room its control has been given");
    QTest::newRow("up to the parent's inner edge") << wide << false << false << QRect() << true << 195;
    QTest::newRow("past the edge when asked") << wide << false << true << QRect() << true << -1;
    QTest::newRow("not into the next control of its row") << wide << false << false << QRect(160, 10, 30, 20)
                                                         << true << 60;
    QTest::newRow("not into it past the edge either") << wide << false << true << QRect(160, 10, 30, 20)
                                                      << true << 60;
    QTest::newRow("a control of another row is no limit") << wide << false << true << QRect(160, 30, 30, 20)
                                                         << true << -1;
    QTest::newRow("a hidden control is no limit") << wide << false << true << QRect(160, 10, 30, 20) << false
                                                  << -1;
    QTest::newRow("right-aligned grows to the left, up to the inner edge")
        << wide << true << false << QRect() << true << 115;
    QTest::newRow("right-aligned past the edge") << wide << true << true << QRect() << true << -1;
    QTest::newRow("a caption that fits keeps its width") << QStringLiteral("a") << false << false << QRect()
                                                         << true << 20;
}

void TestDesktop::fitCaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, alignRight);
    QFETCH(bool, pastParentEdge);
    QFETCH(QRect, sibling);
    QFETCH(bool, siblingShown);
    QFETCH(int, width);
    QWidget parent;
    parent.resize(300, 60);
    parent.setContentsMargins(5, 5, 5, 5);
    auto* label = new QLabel(caption, &parent);
    label->setGeometry(100, 10, 20, 20);
    if (alignRight)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!sibling.isNull()) {
        auto* other = new QWidget(&parent);
        other->setGeometry(sibling);
        other->setVisible(siblingShown);
    }
    // The rows' caption either fits as it is or needs more than any room given.
    const int needed = label->sizeHint().width();
    QVERIFY(width == 20 ? needed <= 20 : needed > 300);

    FitCaption(label, pastParentEdge ? CaptionRoom::PastParentEdge : CaptionRoom::InsideParent);
    QCOMPARE(label->width(), width < 0 ? needed : width);
    QCOMPARE(label->y(), 10);
    QCOMPARE(label->height(), 20);
    // It grows on the side away from its alignment only.
    if (alignRight)
        QCOMPARE(label->geometry().right(), 119);
    else
        QCOMPARE(label->x(), 100);
}

void TestDesktop::screenAndMemory()
{
    QtDesktop desktop;
    const QSize pixels = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(desktop.ScreenSizeTwips(), QSize(pixels.width() * 15, pixels.height() * 15));

    // The kernel's own account of the memory, in kB.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    QVERIFY(meminfo.open(QIODevice::ReadOnly));
    const QList<QByteArray> first = meminfo.readLine().simplified().split(' ');
    QCOMPARE(first.value(0), QByteArray("MemTotal:"));
    QCOMPARE(desktop.TotalPhysicalMemory(), first.value(1).toULongLong() * 1024);
}

void TestDesktop::fakeRecords()
{
    FakeDesktop fake;
    fake.replies = {vbNo, vbCancel};
    QStringList seen;
    fake.onMsgBox = [&seen](const FakeDesktop::MsgBoxCall& call) { seen << call.prompt; };
    QCOMPARE(fake.MsgBox("first", 4), int(vbNo));
    QCOMPARE(fake.MsgBox("second", 3, QStringLiteral("T"), "help.hlp", 7), int(vbCancel));
    QCOMPARE(fake.MsgBox("third"), int(vbOK));
    QCOMPARE(seen, (QStringList{"first", "second", "third"}));
    QCOMPARE(fake.msgBoxes.size(), 3);
    QCOMPARE(fake.msgBoxes[1].style, 3);
    QCOMPARE(fake.msgBoxes[1].title, std::optional<QString>(QStringLiteral("T")));
    QCOMPARE(fake.msgBoxes[1].context, 7);
    QVERIFY(!fake.msgBoxes[2].title.has_value());

    QVERIFY(fake.SaveSetting("App", "Titles", "Item1", "x"));
    QCOMPARE(fake.GetSetting("App", "Titles", "Item1", "d"), QStringLiteral("x"));
    QCOMPARE(fake.GetSetting("App", "Titles", "Item2", "d"), QStringLiteral("d"));
    fake.failSettingsWrites = true;
    QVERIFY(!fake.SaveSetting("App", "Titles", "Item1", "y"));
    QVERIFY(!fake.DeleteSetting("App", "Titles"));
    QCOMPARE(fake.GetSetting("App", "Titles", "Item1"), QStringLiteral("x"));
    fake.failSettingsWrites = false;
    QVERIFY(fake.DeleteSetting("App", "Titles"));
    QVERIFY(!fake.DeleteSetting("App", "Titles"));
    QCOMPARE(fake.GetSetting("App", "Titles", "Item1", "d"), QStringLiteral("d"));

    fake.windows = {"Module1 (Code)"};
    fake.AppActivate("Module1 (Code)");
    QVERIFY_THROWS_EXCEPTION(Error, fake.AppActivate("Form1"));
    QCOMPARE(fake.activated, QStringList{"Module1 (Code)"});

    fake.SendKeys("+{INSERT}", true);
    fake.SendKeys("^c", false);
    QVERIFY_THROWS_EXCEPTION(Error, fake.SendKeys("{INSRT}", true));
    fake.failSendKeys = true;
    QVERIFY_THROWS_EXCEPTION(Error, fake.SendKeys("+{INSERT}", false));
    QCOMPARE(fake.sentKeys, (FakeDesktop::SendKeysCalls{
                                {"+{INSERT}", true}, {"^c", false}, {"{INSRT}", true}, {"+{INSERT}", false}}));

    fake.Shell("Clipbrd.exe");
    fake.failShell = true;
    QVERIFY_THROWS_EXCEPTION(Error, fake.Shell("Clipbrd.exe"));
    QCOMPARE(fake.started, QStringList{"Clipbrd.exe"});

    fake.ClipboardClear();
    fake.ClipboardSetText("a");
    fake.ClipboardSetText("b");
    QCOMPARE(fake.ClipboardText(), QStringLiteral("b"));
    QCOMPARE(fake.clipboardWrites, (QStringList{"a", "b"}));
    QCOMPARE(fake.clipboardClears, 1);
}

void TestDesktop::clipboardViewerFollowsTheClipboard()
{
    QApplication::clipboard()->setText(QStringLiteral("first"));
    ClipboardViewer viewer;
    viewer.show();
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Clipboard Viewer"));
    QVERIFY(viewer.View()->isReadOnly());
    QCOMPARE(viewer.View()->toPlainText(), QStringLiteral("first"));
    QVERIFY(viewer.statusBar()->currentMessage().isEmpty());

    QApplication::clipboard()->setText(QStringLiteral("second\nline"));
    QTRY_COMPARE(viewer.View()->toPlainText(), QStringLiteral("second\nline"));
    QApplication::clipboard()->clear();
    QTRY_COMPARE(viewer.View()->toPlainText(), QString());
    QCOMPARE(viewer.statusBar()->currentMessage(), QStringLiteral("The clipboard holds no text."));
}

void TestDesktop::cleanup()
{
    SetDesktop(nullptr);
    qputenv("PATH", mPath);
    QDir::setCurrent(mCurrent);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
