// The add-in's plugin file as a host sees it: what its metadata tells before
// it is loaded, and what loading it does.
#include "vbide.h"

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

class tst_AddInPlugin : public QObject {
    Q_OBJECT

private slots:
    void metadataNamesAndDescribesTheAddIn();
    void loadingRegistersTheAddIn();
};

void tst_AddInPlugin::metadataNamesAndDescribesTheAddIn()
{
    const QJsonObject meta = QPluginLoader(kPlugin).metaData();
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral(VBIDE_ADDIN_FACTORY_IID));
    const QJsonObject own = meta.value(QStringLiteral("MetaData")).toObject();
    QCOMPARE(own.value(QStringLiteral("ClassId")).toString(), QStringLiteral("TolvaMsgBox.clsConnector"));
    QCOMPARE(own.value(QStringLiteral("Description")).toString(),
             QStringLiteral("Tolva Message Box Wizard VB 4.0 Add-In"));
}

void tst_AddInPlugin::loadingRegistersTheAddIn()
{
    // A user who never ran the registration program: no host settings at all.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString settings = config.filePath(QStringLiteral("host-ide/VB.INI"));
    QVERIFY(!QFile::exists(settings));

    QPluginLoader loader(kPlugin);
    QVERIFY2(loader.instance(), qPrintable(loader.errorString()));

    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Add-Ins32]\nTolvaMsgBox.clsConnector=0\n"));
}

QTEST_MAIN(tst_AddInPlugin)
#include "tst_addin_plugin.moc"
