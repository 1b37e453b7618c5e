// The add-in's plugin file as a host sees it: what its metadata tells before
// it is loaded, what loading it does, and that the add-in works with the
// host's own desktop layer (one per process).
#include "fake_desktop.h"
#include "fake_host.h"
#include "vbide.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPlugin = QStringLiteral(TOLVA_BIN_DIR "/libTolvaMsgBox.so");

} // namespace

class TestAddInPlugin : public QObject {
    Q_OBJECT

private slots:
    void addInUsesTheHostsDesktop();
    void metadataNamesAndDescribesTheAddIn();
};

// The plugin is loaded once per process, so this comes first.
// The host has put a recording desktop in place before the plugin is loaded:
// the add-in's registration, its wizard's settings and message boxes all go
// there, not to a desktop layer of the plugin's own.
void TestAddInPlugin::addInUsesTheHostsDesktop()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    platform::FakeDesktop fake;
    fake.profileFolder = config.path();
    fake.settings[QStringLiteral("Tolva Message Box Wizard")][QStringLiteral("Settings")][QStringLiteral("Icon")] =
        QStringLiteral("16");
    platform::DesktopScope scope(fake);

    QPluginLoader loader(kPlugin);
    auto* factory = qobject_cast<vbide::IAddInFactory*>(loader.instance());
    QVERIFY2(factory, qPrintable(loader.errorString()));
    // Loading the plugin registered the add-in, through the fake: a user who
    // never ran the registration program has it in the host's settings file.
    QFile file(config.filePath(QStringLiteral("VB.INI")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n"));

    std::unique_ptr<vbide::IConnector> connector(factory->CreateConnector());
    fakehost::Application host;
    connector->ConnectAddIn(&host);
    QVERIFY(host.OnlyLine());
    host.OnlyLine()->Click();   // the wizard opens with the stored choices
    QVERIFY(fake.msgBoxes.isEmpty());
    qint16 mode = 0;
    connector->DisconnectAddIn(mode);   // and saves them as it closes
    QVERIFY2(fake.settingsLog.contains(QStringLiteral("Settings/Icon=16")), qPrintable(fake.settingsLog.join(u' ')));
}

void TestAddInPlugin::metadataNamesAndDescribesTheAddIn()
{
    const QJsonObject meta = QPluginLoader(kPlugin).metaData();
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral(VBIDE_ADDIN_FACTORY_IID));
    const QJsonObject own = meta.value(QStringLiteral("MetaData")).toObject();
    QCOMPARE(own.value(QStringLiteral("ClassId")).toString(), QStringLiteral("TolvaMsgBox.clsConnector"));
    QCOMPARE(own.value(QStringLiteral("Description")).toString(),
             QStringLiteral("Tolva Message Box Wizard VB 4.0 Add-In"));
}

QTEST_MAIN(TestAddInPlugin)
#include "tst_addin_plugin.moc"
