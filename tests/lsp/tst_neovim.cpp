// Neovim's built-in LSP client with msgbox-lsp, set up by the installed Lua
// file: the diagnostics of a module, the hover text, the named-constants
// quick fix, the code actions that run the wizard (a stand-in filter) with
// the result applied through workspace/applyEdit, Close and a buffer changed
// while the window is open; and :MsgBoxWizard over a range.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The module: CR LF line ends, as exported modules have them.
const QByteArray kModule = "Attribute VB_Name = \"Module1\"\r\n"
                           "Sub Ask()\r\n"
                           "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep\r\n"
                           "    s = \"Grüße\"\r\n"
                           "    MsgBox s, 36, \"Title\"\r\n"
                           "End Sub\r\n"
                           "\r\n";

} // namespace

class TestNeovim : public QObject {
    Q_OBJECT

private slots:
    void scenario_data();
    void scenario();
};

void TestNeovim::scenario_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode"); // the stand-in's
    QTest::addColumn<QString>("seen");

    QTest::newRow("diagnostics") << "diagnostics" << "finish"
                                 << QStringLiteral("2:34-2:38 2 vbOK never comes back: the box's buttons (Yes, No) "
                                                   "cannot return it\n"
                                                   "4:14-4:16 4 the style is written as a number: vbQuestion + "
                                                   "vbYesNo says what it means");
    QTest::newRow("hover") << "hover" << "finish"
                           << QStringLiteral("**Message box**\n\nTitle: the program's name\n\nIcon: none\n\n"
                                             "Prompt:\n\n> Sure?\n\nButtons: [**Yes**] (default) [No]\n\n"
                                             "Modality: application modal\n\nStyle: `vbYesNo = 4`\n\n"
                                             "The code tests: vbOK");
    QTest::newRow("quick fix") << "quickfix" << "finish"
                               << QStringLiteral("Write the style as vbQuestion + vbYesNo\n"
                                                 "Attribute VB_Name = \"Module1\"|Sub Ask()|"
                                                 "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep|"
                                                 "    s = \"Grüße\"|    MsgBox s, vbQuestion + vbYesNo, \"Title\"|"
                                                 "End Sub|");
    QTest::newRow("edit, finished") << "edit" << "finish"
                                    << QStringLiteral("Attribute VB_Name = \"Module1\"|Sub Ask()|"
                                                      "    IF MSGBOX(\"SURE?\", VBYESNO) = VBOK THEN BEEP|"
                                                      "    s = \"Grüße\"|    MsgBox s, 36, \"Title\"|End Sub|");
    QTest::newRow("insert, finished") << "insert" << "finish"
                                      << QStringLiteral("Attribute VB_Name = \"Module1\"|Sub Ask()|"
                                                        "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep|"
                                                        "    s = \"Grüße\"|    MsgBox s, 36, \"Title\"|End Sub|"
                                                        "MsgBox \"New\"|");
    QTest::newRow("edit, closed") << "cancel" << "close"
                                  << QStringLiteral("Attribute VB_Name = \"Module1\"|Sub Ask()|"
                                                    "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep|"
                                                    "    s = \"Grüße\"|    MsgBox s, 36, \"Title\"|End Sub|"
                                                    "\nmodified false");
    QTest::newRow("edit, the buffer changed meanwhile")
        << "changed" << "finish"
        << QStringLiteral("The document changed while the wizard was open: its result was not applied.\n"
                          "' changed|Attribute VB_Name = \"Module1\"|Sub Ask()|"
                          "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep|"
                          "    s = \"Grüße\"|    MsgBox s, 36, \"Title\"|End Sub|");
    // The range goes to the filter with the file's CR LF line ends.
    QTest::newRow(":MsgBoxWizard, finished")
        << "filter" << "finish"
        << QStringLiteral("Attribute VB_Name = \"Module1\"|Sub Ask()|"
                          "    IF MSGBOX(\"SURE?\", VBYESNO) = VBOK THEN BEEP|    S = \"GRüßE\"|"
                          "    MSGBOX S, 36, \"TITLE\"|End Sub|\n"
                          "--filter\\n    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep\\r\\n    s = \"Grüße\"\\r\\n"
                          "    MsgBox s, 36, \"Title\"\\r\\n");
    QTest::newRow(":MsgBoxWizard, closed")
        << "filter" << "close"
        << QStringLiteral("Attribute VB_Name = \"Module1\"|Sub Ask()|"
                          "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep|    s = \"Grüße\"|"
                          "    MsgBox s, 36, \"Title\"|End Sub|\n"
                          "--filter\\n    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep\\r\\n    s = \"Grüße\"\\r\\n"
                          "    MsgBox s, 36, \"Title\"\\r\\n");
}

void TestNeovim::scenario()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, seen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString module = dir.filePath(QStringLiteral("Module1.bas"));
    {
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kModule);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MSGBOX_LUA"), QStringLiteral(MSGBOX_LUA));
    environment.insert(QStringLiteral("MSGBOX_LSP"), QStringLiteral(MSGBOX_LSP_PROGRAM));
    environment.insert(QStringLiteral("STAND_IN"), QStringLiteral(STAND_IN_FILTER));
    environment.insert(QStringLiteral("STAND_IN_MODE"), mode);
    environment.insert(QStringLiteral("STAND_IN_RECORD"), dir.filePath(QStringLiteral("record")));
    if (name == QStringLiteral("changed"))
        environment.insert(QStringLiteral("STAND_IN_WAIT"), dir.filePath(QStringLiteral("gate")));
    environment.insert(QStringLiteral("SCENARIO"), name);
    environment.insert(QStringLiteral("MODULE"), module);
    environment.insert(QStringLiteral("RESULT"), dir.filePath(QStringLiteral("result")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));

    QProcess nvim;
    nvim.setProcessEnvironment(environment);
    nvim.setWorkingDirectory(dir.path());
    nvim.start(QStringLiteral("nvim"), {QStringLiteral("--headless"), QStringLiteral("--clean"), QStringLiteral("-u"),
                                        QStringLiteral(NVIM_SCENARIOS)});
    QVERIFY2(nvim.waitForStarted(), "nvim (Debian package neovim) does not start");
    nvim.closeWriteChannel();
    if (!nvim.waitForFinished(60000)) {
        nvim.kill();
        nvim.waitForFinished();
        QFAIL("nvim did not quit");
    }
    QFile result(dir.filePath(QStringLiteral("result")));
    QVERIFY2(result.open(QIODevice::ReadOnly), nvim.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(result.readAll()), seen);
}

QTEST_GUILESS_MAIN(TestNeovim)
#include "tst_neovim.moc"
