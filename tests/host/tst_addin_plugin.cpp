// The add-in's plugin file as a host sees it: what its metadata tells before
// it is loaded.
#include "vbide.h"

#include <QApplication>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

namespace {

const QString kPlugin = QStringLiteral(TOLVA_BIN_DIR "/libTolvaMsgBox.so");

} // namespace

class tst_AddInPlugin : public QObject {
    Q_OBJECT

private slots:
    void metadataNamesAndDescribesTheAddIn();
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

QTEST_MAIN(tst_AddInPlugin)
#include "tst_addin_plugin.moc"
