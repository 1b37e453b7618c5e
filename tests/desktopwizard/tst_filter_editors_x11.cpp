// msgbox-wizard on a text, the real program with real editors on an X
// server (with openbox): Vim and Neovim filtering a range of a module
// through `--filter` (with `:N,M!` and with the Vim plugin's command), and
// --edit-clipboard on a box selected and copied in FeatherPad. The wizard's
// window is driven from outside with xdotool; the files are compared byte for
// byte after the editors have written them.
#include "window_manager.h"

#include "desktop_session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace session;

namespace {

const QString kWizardTitle = QStringLiteral("Tolva Message Box Wizard");
// A box rewritten in place: the reply is tested in an If with a statement in
// its branch.
const QByteArray kModule = "Sub Ask()\n"
                           "    ' keep this comment\n"
                           "    If MsgBox(\"Save changes?\", vbQuestion + vbYesNo, \"Editor\") = vbYes Then\n"
                           "        SaveAll\n"
                           "    End If\n"
                           "End Sub\n";

QByteArray WithCrLf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// The module after a Finish that moved the icon one place to the right.
QByteArray Edited(QByteArray module)
{
    return module.replace("vbQuestion", "vbCritical");
}

// A shell word for Vim's command lines (the filter runs through the shell).
QString Quoted(const QString& path)
{
    return u'\'' + QString(path).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'';
}

} // namespace

class TestFilterEditorsX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editorFiltersARange_data();
    void editorFiltersARange();
    void editClipboardPastesOverTheSelection_data();
    void editClipboardPastesOverTheSelection();

private:
    // Waits for the wizard's window, gives it the focus and presses `keys`.
    bool DriveWizard(const QStringList& keys);

    std::optional<QTemporaryDir> mDir;
    QString mHome;
    std::optional<WindowManager> mManager;
};

void TestFilterEditorsX11::initTestCase()
{
    for (const char* program : {"vim", "nvim", "featherpad", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(), program);
    QVERIFY(QFile::exists(QStringLiteral(MSGBOX_WIZARD)));
}

void TestFilterEditorsX11::init()
{
    mDir.emplace();
    QVERIFY(mDir->isValid());
    mHome = mDir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(mHome + QStringLiteral("/.config")));
    mManager.emplace();
    QVERIFY(mManager->running());
}

void TestFilterEditorsX11::cleanup()
{
    mManager.reset();
    EndProcesses(ClipboardServers(QStringLiteral(MSGBOX_WIZARD), mHome));
    mDir.reset();
}

bool TestFilterEditorsX11::DriveWizard(const QStringList& keys)
{
    const quint64 wizard = WaitForWindows(kWizardTitle);
    if (!wizard || !Focus(wizard, true))
        return false;
    for (const QString& key : keys)
        Keys(key);
    return true;
}

void TestFilterEditorsX11::editorFiltersARange_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QStringList>("arguments"); // before the file's path
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<bool>("finish");           // else Escape

    const QString wizard = Quoted(QStringLiteral(MSGBOX_WIZARD));
    const QString filter = QStringLiteral("2,5!") + wizard + QStringLiteral(" --filter");
    const QStringList vim = {QStringLiteral("-Nu"), QStringLiteral("NONE"), QStringLiteral("-es"),
                             QStringLiteral("-c"), filter, QStringLiteral("-c"), QStringLiteral("wq")};
    const QStringList nvim = {QStringLiteral("--headless"), QStringLiteral("--clean"), QStringLiteral("-c"), filter,
                              QStringLiteral("-c"), QStringLiteral("wq")};
    const QStringList plugin = {QStringLiteral("-Nu"), QStringLiteral("NONE"), QStringLiteral("-es"),
                                QStringLiteral("-c"),
                                QStringLiteral("let g:msgbox_wizard_program = '%1'").arg(QStringLiteral(MSGBOX_WIZARD)),
                                QStringLiteral("-c"), QStringLiteral("source ") + QStringLiteral(VIM_PLUGIN),
                                QStringLiteral("-c"), QStringLiteral("2,5MsgBoxWizard"),
                                QStringLiteral("-c"), QStringLiteral("wq")};
    for (bool finish : {true, false}) {
        const char* action = finish ? "Finish" : "Escape";
        QTest::addRow("vim, LF, %s", action) << "vim" << vim << kModule << finish;
        QTest::addRow("vim, CR LF, %s", action) << "vim" << vim << WithCrLf(kModule) << finish;
        QTest::addRow("nvim, CR LF, %s", action) << "nvim" << nvim << WithCrLf(kModule) << finish;
        QTest::addRow("nvim, LF, %s", action) << "nvim" << nvim << kModule << finish;
        QTest::addRow("vim plugin, CR LF, %s", action) << "vim" << plugin << WithCrLf(kModule) << finish;
    }
}

void TestFilterEditorsX11::editorFiltersARange()
{
    QFETCH(QString, editor);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, module);
    QFETCH(bool, finish);

    const QString path = mDir->filePath(QStringLiteral("Module1.bas"));
    QVERIFY(WriteFile(path, module));
    Program program;
    QVERIFY(program.Start(QStandardPaths::findExecutable(editor), arguments << path, mHome));
    QVERIFY(DriveWizard(finish ? QStringList{QStringLiteral("alt+i"), QStringLiteral("Right"), QStringLiteral("alt+f"),
                                             QStringLiteral("space")}
                               : QStringList{QStringLiteral("alt+i"), QStringLiteral("Right"),
                                             QStringLiteral("Escape")}));
    QCOMPARE(program.WaitForExit(), 0);
    QCOMPARE(ReadFile(path), finish ? Edited(module) : module);
}

void TestFilterEditorsX11::editClipboardPastesOverTheSelection_data()
{
    QTest::addColumn<bool>("finish");
    QTest::newRow("Finish") << true;
    QTest::newRow("Escape") << false;
}

void TestFilterEditorsX11::editClipboardPastesOverTheSelection()
{
    QFETCH(bool, finish);

    // FeatherPad keeps LF line ends.
    const QString path = mDir->filePath(QStringLiteral("Module1.bas"));
    QVERIFY(WriteFile(path, kModule));
    Program editor;
    QVERIFY(StartEditor(editor, path, mHome));
    const quint64 window = WaitForWindows(path);
    QVERIFY(window);
    QVERIFY(Focus(window, true));
    // Lines 2 to 5 selected (from the start of line 2 to the start of line
    // 6) and copied.
    Keys(QStringLiteral("ctrl+Home"));
    Keys(QStringLiteral("Down"));
    for (int n = 0; n < 4; ++n)
        Keys(QStringLiteral("shift+Down"));
    Keys(QStringLiteral("ctrl+c"));
    const QString copied = QString::fromUtf8(kModule.split('\n').mid(1, 4).join('\n') + '\n');
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), copied, kWindowTimeoutMs);

    Program wizard;
    QVERIFY(wizard.Start(QStringLiteral(MSGBOX_WIZARD), {QStringLiteral("--edit-clipboard")}, mHome));
    QVERIFY(DriveWizard(finish ? QStringList{QStringLiteral("alt+i"), QStringLiteral("Right"), QStringLiteral("alt+f"),
                                             QStringLiteral("space")}
                               : QStringList{QStringLiteral("alt+i"), QStringLiteral("Right"),
                                             QStringLiteral("Escape")}));
    QCOMPARE(wizard.WaitForExit(), finish ? 0 : 1);
    if (finish) {
        // Pasted over the selection: the editor's text has changed.
        QVERIFY(WaitForWindows(u'*' + path));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(Edited(copied.toUtf8())));
    } else {
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }
    QVERIFY(Focus(window, true));
    Keys(QStringLiteral("ctrl+s"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(path), finish ? Edited(kModule) : kModule, kWindowTimeoutMs);
    if (!finish)
        QCOMPARE(WindowsTitled(path).size(), 1); // never marked as changed
}

QTEST_MAIN(TestFilterEditorsX11)
#include "tst_filter_editors_x11.moc"
