// Neovim with the installed Lua setup and the real programs on an X server
// (with openbox): "Edit message box..." through msgbox-lsp, which runs the
// msgbox-wizard beside it, and :MsgBoxWizard over a range through the
// filter. The wizard's window is driven from outside with xdotool; the file
// Neovim writes afterwards is compared byte for byte.
#include "window_manager.h"

#include "desktop_session.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace session;

namespace {

const QString kWizardTitle = QStringLiteral("Tolva Message Box Wizard");

// CR LF line ends, as exported modules have them; a box on line 4 in an If
// that tests its reply, and a numeric style on line 7 (the server's hint
// there tells the scenario that the server has read the module).
const QByteArray kModule = "Attribute VB_Name = \"Module1\"\r\n"
                           "Sub Ask()\r\n"
                           "    ' keep this comment: Grüße\r\n"
                           "    If MsgBox(\"Save changes?\", vbQuestion + vbYesNo, \"Editor\") = vbYes Then\r\n"
                           "        SaveAll\r\n"
                           "    End If\r\n"
                           "    MsgBox \"Saved\", 64\r\n"
                           "End Sub\r\n";

// The module after a Finish with Yes, No, Cancel chosen for the box.
QByteArray Edited()
{
    return QByteArray(kModule).replace("vbQuestion + vbYesNo,", "vbQuestion + vbYesNoCancel,");
}

// On to the buttons (the focus starts in the prompt; Tab three times is Next,
// pressed with the space bar at once, where its access key would press it a
// moment later), where the focus is on the box's bold button (Yes of Yes,
// No); seven buttons on in the tab order is Yes of Yes, No, Cancel.
QStringList ChooseYesNoCancel()
{
    QStringList keys{QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")};
    for (int n = 0; n < 7; ++n)
        keys << QStringLiteral("Tab");
    keys << QStringLiteral("space");
    return keys;
}

} // namespace

class TestNeovimWizardX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wizardWindow_data();
    void wizardWindow();

private:
    std::optional<QTemporaryDir> mDir;
    QString mHome;
    std::optional<WindowManager> mManager;
};

void TestNeovimWizardX11::initTestCase()
{
    for (const char* program : {"nvim", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(), program);
    QVERIFY(QFile::exists(QStringLiteral(MSGBOX_WIZARD)));
    QVERIFY(QFile::exists(QStringLiteral(MSGBOX_LSP_PROGRAM)));
}

void TestNeovimWizardX11::init()
{
    mDir.emplace();
    QVERIFY(mDir->isValid());
    mHome = mDir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(mHome + QStringLiteral("/.config")));
    mManager.emplace();
    QVERIFY(mManager->running());
}

void TestNeovimWizardX11::cleanup()
{
    // No wizard is left running, nor its window open.
    const QList<qint64> left = ProcessesOf(QStringLiteral(MSGBOX_WIZARD), mHome);
    EndProcesses(left);
    mManager.reset();
    mDir.reset();
    QVERIFY(left.isEmpty());
}

void TestNeovimWizardX11::wizardWindow_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("finish");

    const QStringList finish = ChooseYesNoCancel() << QStringLiteral("alt+f") << QStringLiteral("space");
    QTest::newRow("Edit message box..., Finish") << "window_edit" << finish << true;
    QTest::newRow("Edit message box..., Escape")
        << "window_edit" << (ChooseYesNoCancel() << QStringLiteral("Escape")) << false;
    QTest::newRow(":MsgBoxWizard, Finish") << "window_filter" << finish << true;
    QTest::newRow(":MsgBoxWizard, Close")
        << "window_filter" << (ChooseYesNoCancel() << QStringLiteral("alt+c")) << false;
}

void TestNeovimWizardX11::wizardWindow()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, keys);
    QFETCH(bool, finish);

    // The setup as installed: <prefix>/share/tolva-msgbox/editors/nvim with
    // both programs in <prefix>/bin, where it finds them by default.
    const QString prefix = mDir->filePath(QStringLiteral("prefix"));
    const QString setupFolder = prefix + QStringLiteral("/share/tolva-msgbox/editors/nvim");
    QVERIFY(QDir().mkpath(setupFolder) && QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QFile::copy(QStringLiteral(MSGBOX_LUA), setupFolder + QStringLiteral("/msgbox.lua")));
    QVERIFY(QFile::link(QStringLiteral(MSGBOX_LSP_PROGRAM), prefix + QStringLiteral("/bin/msgbox-lsp")));
    QVERIFY(QFile::link(QStringLiteral(MSGBOX_WIZARD), prefix + QStringLiteral("/bin/msgbox-wizard")));

    const QString module = mDir->filePath(QStringLiteral("Module1.bas"));
    const QString gate = mDir->filePath(QStringLiteral("gate"));
    const QString result = mDir->filePath(QStringLiteral("result"));
    QVERIFY(WriteFile(module, kModule));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), mHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mHome + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), mHome + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), mHome + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("MSGBOX_LUA"), setupFolder + QStringLiteral("/msgbox.lua"));
    environment.insert(QStringLiteral("SCENARIO"), scenario);
    environment.insert(QStringLiteral("WIZARD_ACTION"), finish ? QStringLiteral("finish") : QStringLiteral("close"));
    environment.insert(QStringLiteral("GATE"), gate);
    environment.insert(QStringLiteral("MODULE"), module);
    environment.insert(QStringLiteral("RESULT"), result);

    QProcess nvim;
    nvim.setProcessEnvironment(environment);
    nvim.setWorkingDirectory(mDir->path());
    nvim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    nvim.start(QStringLiteral("nvim"), {QStringLiteral("--headless"), QStringLiteral("--clean"), QStringLiteral("-u"),
                                        QStringLiteral(NVIM_SCENARIOS)});
    QVERIFY2(nvim.waitForStarted(), "nvim (Debian package neovim) does not start");
    nvim.closeWriteChannel();
    auto stop = qScopeGuard([&nvim] {
        if (nvim.state() != QProcess::NotRunning) {
            nvim.kill();
            nvim.waitForFinished();
        }
    });

    const quint64 window = WaitForWindows(kWizardTitle);
    QVERIFY2(window, "the wizard's window does not show");
    const QList<qint64> wizards = ProcessesOf(QStringLiteral(MSGBOX_WIZARD), mHome);
    QCOMPARE(wizards.size(), 1);
    QVERIFY(Focus(window, true));
    for (const QString& key : keys)
        Keys(key);
    QVERIFY2(WaitForWindows(kWizardTitle, 0), "the wizard's window stays open");
    QVERIFY2(WaitUntilCollected(wizards.first()), "the wizard does not end");
    QVERIFY(WriteFile(gate, {}));

    QVERIFY2(nvim.waitForFinished(60000), "nvim did not quit");
    QCOMPARE(QString::fromUtf8(ReadFile(result)), finish ? QStringLiteral("modified true")
                                                         : QStringLiteral("modified false"));
    QCOMPARE(ReadFile(module), finish ? Edited() : kModule);
}

QTEST_MAIN(TestNeovimWizardX11)
#include "tst_neovim_wizard_x11.moc"
