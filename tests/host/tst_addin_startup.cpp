// The add-in's start-up routine: registration in the host IDE's settings file.
#include "fake_desktop.h"
#include "host_ide_names.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kNoFile = QByteArrayLiteral("<no file>");

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoFile;
    return file.readAll();
}

// The file without the add-in's own line (and without its section's header
// when `header` is set): what must stay byte for byte.
QByteArray WithoutEntry(const QByteArray& text, bool header = false)
{
    QByteArray rest;
    for (const QByteArray& line : text.split('\n')) {
        if (line.toLower().contains("tolvamsgbox.clsconnector"))
            continue;
        if (header && line.trimmed().toLower() == "[add-ins32]")
            continue;
        rest += line + '\n';
    }
    return rest;
}

QString ReadEntry(platform::FakeDesktop& desktop)
{
    QString buffer(256, QChar(u'\0'));
    const int copied = desktop.GetPrivateProfileString(platform::host_ide::AddInsSection(),
                                                       QStringLiteral("TolvaMsgBox.clsConnector"),
                                                       QStringLiteral("<none>"), buffer, 256,
                                                       platform::host_ide::SettingsFileName());
    return buffer.left(copied);
}

} // namespace

class tst_AddInStartup : public QObject {
    Q_OBJECT

private slots:
    void registersOnlyWhenUnregistered_data();
    void registersOnlyWhenUnregistered();
    void failedWriteIsIgnored_data();
    void failedWriteIsIgnored();
};

void tst_AddInStartup::registersOnlyWhenUnregistered_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QString>("entry");

    const QByteArray others = "; host settings\r\n[Options]\r\nTabWidth=4\r\n\r\n";
    QTest::newRow("missing file") << kNoFile << true << "0";
    QTest::newRow("missing section")
        << others + "[Recent]\r\nFile1=C:\\a.vbp\r\n" << true << "0";
    QTest::newRow("missing key")
        << others + "[Add-Ins32]\r\nOther.Connect=1\r\n[Recent]\r\nFile1=a\r\n" << true << "0";
    QTest::newRow("empty value")
        << others + "[Add-Ins32]\r\nTolvaMsgBox.clsConnector=\r\nOther.Connect=1\r\n" << true << "0";
    QTest::newRow("blank value, LF endings")
        << QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=   \nOther.Connect=1\n") << true << "0";
    QTest::newRow("value 1 kept")
        << others + "[Add-Ins32]\r\nTolvaMsgBox.clsConnector=1\r\n" << false << "1";
    QTest::newRow("value 0 kept")
        << QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n") << false << "0";
    QTest::newRow("any other value kept, names in other case")
        << QByteArray("[add-ins32]\r\n tolvamsgbox.CLSCONNECTOR = x \r\n") << false << "x";
    QTest::newRow("value longer than the buffer kept")
        << QByteArray("[Add-Ins32]\r\nTolvaMsgBox.clsConnector=") + QByteArray(300, '7') + "\r\n" << false
        << QString(255, u'7');
}

void tst_AddInStartup::registersOnlyWhenUnregistered()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, writes);
    QFETCH(QString, entry);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("VB.INI"));
    if (before != kNoFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    platform::FakeDesktop desktop;
    desktop.profileFolder = folder.path();
    platform::DesktopScope scope(desktop);

    addin::StartUp();

    const QByteArray after = ReadFile(path);
    QCOMPARE(ReadEntry(desktop), entry);
    if (writes) {
        QVERIFY(after != before);
        if (before != kNoFile) {
            const bool newSection = !before.toLower().contains("[add-ins32]");
            QCOMPARE(WithoutEntry(after, newSection), WithoutEntry(before));
        }
    } else {
        QCOMPARE(after, before);
    }
    QVERIFY(desktop.msgBoxes.isEmpty());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_AddInStartup::failedWriteIsIgnored_data()
{
    QTest::addColumn<QString>("blocker"); // what stands where the write must go
    QTest::newRow("folder is a file") << QStringLiteral("folder");
    QTest::newRow("VB.INI is a folder") << QStringLiteral("VB.INI");
}

void tst_AddInStartup::failedWriteIsIgnored()
{
    QFETCH(QString, blocker);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QString profileFolder = root.filePath(QStringLiteral("host"));
    QVERIFY(QDir().mkpath(profileFolder));
    if (blocker == QStringLiteral("folder")) {
        QFile file(root.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        profileFolder = file.fileName() + QStringLiteral("/host");
    } else {
        QVERIFY(QDir(profileFolder).mkdir(QStringLiteral("VB.INI")));
    }

    platform::FakeDesktop desktop;
    desktop.profileFolder = profileFolder;
    platform::DesktopScope scope(desktop);
    QVERIFY(!desktop.WritePrivateProfileString(platform::host_ide::AddInsSection(), QStringLiteral("probe"),
                                               QStringLiteral("1"), platform::host_ide::SettingsFileName()));

    addin::StartUp(); // returns normally, tells nobody

    QVERIFY(desktop.msgBoxes.isEmpty());
    QCOMPARE(ReadEntry(desktop), QStringLiteral("<none>"));
}

QTEST_MAIN(tst_AddInStartup)
#include "tst_addin_startup.moc"
