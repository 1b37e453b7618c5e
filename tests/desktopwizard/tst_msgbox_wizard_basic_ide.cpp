// msgbox-wizard, the real program, pasting into LibreOffice's Basic IDE (the
// Debian package, started by the test with a profile of its own) on an X
// server with openbox. The test opens the IDE on a module through the
// office's UNO bridge (tests/libreoffice/basic_ide.py), clicks into the
// module's text and puts the cursor on an empty line of its procedure, starts
// the wizard and drives it with keys, then has the IDE store its edits and
// reads the module back through the bridge.
#include "window_manager.h"
#include "codegen.h"

#include "desktop_session.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <optional>

using namespace session;

Q_DECLARE_METATYPE(codegen::Dialect)

namespace {

const QString kWizardTitle = QStringLiteral("Tolva Message Box Wizard");
const QString kIdeTitle = QStringLiteral("My Macros & Dialogs.Standard - LibreOffice Basic");
const QString kPrompt = QStringLiteral("Save \"all\" changes?");
const QString kModuleText = QStringLiteral("Sub Main\n\nEnd Sub\n");
constexpr int kOfficeTimeoutMs = 90000;

// The code of a Finish at step 1 with the stored defaults and kPrompt.
QString ExpectedCode(codegen::Dialect dialect)
{
    codegen::GenerationInputs inputs;
    inputs.step = 1;
    inputs.prompt = kPrompt.toStdString();
    inputs.dialect = dialect;
    return QString::fromStdString(codegen::BuildCodeText(inputs));
}

} // namespace

class TestMsgBoxWizardBasicIde : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pastesIntoTheModule_data();
    void pastesIntoTheModule();

private:
    // Runs the helper with `arguments` after its command; its standard
    // output, or a null string when it failed (its error line is logged).
    QString Helper(const QString& command, const QStringList& arguments = {}, int timeoutMs = kOfficeTimeoutMs);
    bool StartOffice();
    void StopOffice();

    std::optional<QTemporaryDir> mDir;
    QString mHome;
    QString mPipe;
    Program mOffice;
    Program mWizard;
};

void TestMsgBoxWizardBasicIde::initTestCase()
{
    for (const char* program : {"soffice", "xdotool", "openbox"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty(), program);
    QVERIFY2(QFile::exists(QStringLiteral(BASIC_IDE_PYTHON)), BASIC_IDE_PYTHON);
    QVERIFY(QFile::exists(QStringLiteral(BASIC_IDE_HELPER)));
    QVERIFY(QFile::exists(QStringLiteral(MSGBOX_WIZARD)));
}

void TestMsgBoxWizardBasicIde::init()
{
    mDir.emplace();
    QVERIFY(mDir->isValid());
    mHome = mDir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(mHome + QStringLiteral("/.config")));
    mPipe = QStringLiteral("tolva-basic-ide-") + QUuid::createUuid().toString(QUuid::Id128);
}

void TestMsgBoxWizardBasicIde::cleanup()
{
    const QString shots = qEnvironmentVariable("TOLVA_TEST_SHOTS");
    if (QTest::currentTestFailed() && !shots.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(shots).filePath(QStringLiteral("basic-ide-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))
                                     .replace(u' ', u'_')));
    mWizard.Stop();
    EndProcesses(ClipboardServers(QStringLiteral(MSGBOX_WIZARD), mHome));
    StopOffice();
    mDir.reset();
}

QString TestMsgBoxWizardBasicIde::Helper(const QString& command, const QStringList& arguments, int timeoutMs)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.start(QStringLiteral(BASIC_IDE_PYTHON),
                 QStringList{QStringLiteral(BASIC_IDE_HELPER), command, QStringLiteral("--pipe"), mPipe} + arguments);
    if (!helper.waitForFinished(timeoutMs)) {
        helper.kill();
        helper.waitForFinished();
        qWarning("basic_ide.py %s: no answer", qPrintable(command));
        return QString();
    }
    const QByteArray errors = helper.readAllStandardError();
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        qWarning("%s", errors.constData());
        return QString();
    }
    return QString::fromUtf8(helper.readAllStandardOutput());
}

bool TestMsgBoxWizardBasicIde::StartOffice()
{
    const QString profile = QUrl::fromLocalFile(mDir->filePath(QStringLiteral("office"))).toString();
    return mOffice.Start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
                         {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("--accept=pipe,name=%1;urp;").arg(mPipe)},
                         mHome);
}

void TestMsgBoxWizardBasicIde::StopOffice()
{
    if (!mOffice.Running())
        return;
    // Ended through the bridge, so that the office's own process ends too
    // (the start script only waits for it).
    (void)Helper(QStringLiteral("quit"), {}, 20000);
    if (mOffice.WaitForExit(20000) == -1)
        mOffice.Stop();
}

void TestMsgBoxWizardBasicIde::pastesIntoTheModule_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("storedForm");   // the settings file's code form; null: none
    QTest::addColumn<codegen::Dialect>("dialect");
    const QStringList libreOffice{QStringLiteral("--dialect"), QStringLiteral("libreoffice")};
    QTest::newRow("default form") << QStringList() << QString() << codegen::Dialect::VisualBasic;
    QTest::newRow("--dialect libreoffice") << libreOffice << QString() << codegen::Dialect::LibreOffice;
    QTest::newRow("stored LibreOffice Basic") << QStringList() << "1" << codegen::Dialect::LibreOffice;
    QTest::newRow("--dialect vb over the stored form")
        << QStringList{QStringLiteral("--dialect"), QStringLiteral("vb")} << "1" << codegen::Dialect::VisualBasic;
}

// Finish pastes the code at the cursor of the module's text; every other
// character of the module stays.
void TestMsgBoxWizardBasicIde::pastesIntoTheModule()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, storedForm);
    QFETCH(codegen::Dialect, dialect);
    // The wizard's settings file, where the options dialog stores the form.
    const QString settingsFile = mHome + QStringLiteral("/.config/Tolva Message Box Wizard.ini");
    if (!storedForm.isNull()) {
        QSettings stored(settingsFile, QSettings::IniFormat);
        stored.setValue(QStringLiteral("Options/Code Form"), storedForm);
        stored.sync();
        QCOMPARE(stored.status(), QSettings::NoError);
    }
    WindowManager manager;
    QVERIFY(manager.running());

    const QString source = mDir->filePath(QStringLiteral("Module1.bas"));
    QVERIFY(WriteFile(source, kModuleText.toUtf8()));
    QVERIFY(StartOffice());
    QCOMPARE(Helper(QStringLiteral("open"), {QStringLiteral("--text"), source}).trimmed(), kIdeTitle);
    const quint64 ide = WaitForWindows(kIdeTitle, 1, kOfficeTimeoutMs);
    QVERIFY(ide);
    QVERIFY(Focus(ide, true));

    // A click into the module's text (the editor fills the middle of the
    // window's upper half), then the cursor to the start of line 2.
    const QStringList geometry = Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                      QString::number(ide)})
                                     .split(u'\n');
    int width = 0;
    int height = 0;
    for (const QString& line : geometry) {
        if (line.startsWith(QLatin1String("WIDTH=")))
            width = line.mid(6).toInt();
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            height = line.mid(7).toInt();
    }
    QVERIFY(width > 0 && height > 0);
    Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(ide), QString::number(width * 6 / 10),
         QString::number(height * 35 / 100), QStringLiteral("click"), QStringLiteral("1")});
    QVERIFY(WaitForFocus(ide));
    Keys(QStringLiteral("ctrl+Home"));
    Keys(QStringLiteral("Down"));

    QVERIFY(mWizard.Start(QStringLiteral(MSGBOX_WIZARD), arguments, mHome));
    const quint64 wizard = WaitForWindows(kWizardTitle);
    QVERIFY(wizard);
    QVERIFY(WaitForFocus(wizard));
    Type(kPrompt);
    Keys(QStringLiteral("alt+f"));
    Keys(QStringLiteral("space"));
    // Finish closes the wizard (the stored default) once the paste is sent.
    QCOMPARE(mWizard.WaitForExit(), 0);
    QVERIFY(WaitForFocus(ide));

    // The IDE keeps LF line ends; the pasted CR LF become LF.
    const QString code = ExpectedCode(dialect).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString expected = QStringLiteral("Sub Main\n") + code + QStringLiteral("\nEnd Sub\n");
    QString module;
    QTRY_COMPARE_WITH_TIMEOUT((module = Helper(QStringLiteral("read"))), expected, kWindowTimeoutMs);
    // --dialect leaves the stored form as it was.
    QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("Options/Code Form")).toString(),
             storedForm.isNull() ? QString() : storedForm);

    const QString shots = qEnvironmentVariable("TOLVA_TEST_SHOTS");
    if (!shots.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(shots).filePath(QStringLiteral("basic-ide-pasted-%1.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()))
                                     .replace(u' ', u'_')));
}

QTEST_MAIN(TestMsgBoxWizardBasicIde)
#include "tst_msgbox_wizard_basic_ide.moc"
