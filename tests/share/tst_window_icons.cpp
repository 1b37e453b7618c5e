// Every window of the desktop programs shows its program's icon (set once for
// the application, as each program's main does; dialogs inherit it), and the
// main windows carry the name of their desktop entry.
#include "clipboard_viewer.h"
#include "fake_desktop.h"
#include "frmMain.h"
#include "hostide.h"
#include "program_icon.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QImage Picture(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The Name= line of a desktop entry in share/.
QString EntryName(const QString& desktopFile)
{
    QFile file(QStringLiteral(SOURCE_DIR "/share/") + desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<no %1>").arg(desktopFile);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("Name=")))
            return line.mid(5);
    }
    return QString();
}

} // namespace

class TestWindowIcons : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWindowShowsTheProgramIcon_data();
    void everyWindowShowsTheProgramIcon();

private:
    // The visible top-level windows, each checked for the expected icon.
    void CheckShownWindows(const QImage& expected);

    std::unique_ptr<platform::FakeDesktop> mDesktop;
    std::unique_ptr<platform::DesktopScope> mScope;
    QStringList mChecked; // titles of the windows checked
};

void TestWindowIcons::init()
{
    mDesktop = std::make_unique<platform::FakeDesktop>();
    mDesktop->screenTwips = QSize(19200, 14400);
    mDesktop->info = {QStringLiteral("Quipster"), QStringLiteral("Quipster 32"),
                      QStringLiteral("MsgBox Code Generator"), 1, 0, 0};
    mDesktop->physicalMemory = 16ull * 1024 * 1024;
    mScope = std::make_unique<platform::DesktopScope>(*mDesktop);
    mChecked.clear();
}

void TestWindowIcons::cleanup()
{
    mScope.reset();
    mDesktop.reset();
    QApplication::setWindowIcon(QIcon());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
}

void TestWindowIcons::CheckShownWindows(const QImage& expected)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)
            continue;
        const QIcon icon = widget->windowIcon();
        QVERIFY2(!icon.isNull(), qPrintable(widget->windowTitle()));
        QVERIFY2(Picture(icon) == expected, qPrintable(widget->windowTitle() + QStringLiteral(": another icon")));
        mChecked.append(widget->windowTitle());
    }
}

void TestWindowIcons::everyWindowShowsTheProgramIcon_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("desktopFile"); // empty: no desktop entry of its own
    QTest::addColumn<QStringList>("windows"); // titles of the windows opened
    QTest::newRow("host-ide") << "host-ide" << "org.tolva.HostIde.desktop"
                              << QStringList{"Host IDE", "Module1 (Code)", "Add-In Manager"};
    QTest::newRow("Quipster32") << "Quipster32" << "org.tolva.Quipster32.desktop"
                                << QStringList{"Quipster", "About Quipster 32"};
    QTest::newRow("clipboard-viewer") << "clipboard-viewer" << "" << QStringList{"Clipboard Viewer"};
}

void TestWindowIcons::everyWindowShowsTheProgramIcon()
{
    QFETCH(QString, program);
    QFETCH(QString, desktopFile);
    QFETCH(QStringList, windows);

    QIcon icon;
    if (program == QStringLiteral("host-ide"))
        icon = hostide::ProgramIcon();
    else if (program == QStringLiteral("Quipster32"))
        icon = quipster::ProgramIcon();
    else
        icon = ClipboardViewer::ProgramIcon();
    QVERIFY(!icon.isNull());
    QApplication::setWindowIcon(icon);
    const QImage expected = Picture(icon);

    // The main window, and the dialogs that it opens modally, checked while open.
    QString mainTitle;
    if (program == QStringLiteral("host-ide")) {
        hostide::HostIde ide(QStringList{});
        ide.StartUp({});
        ide.NewCodeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&ide.MainWindow()));
        mainTitle = ide.MainWindow().windowTitle();
        QTimer::singleShot(0, this, [this, &expected] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            CheckShownWindows(expected);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        ide.MainWindow().AddInManagerAction()->trigger();
        ide.ShutDown();
    } else if (program == QStringLiteral("Quipster32")) {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        mainTitle = window.windowTitle();
        QTimer::singleShot(0, this, [this, &expected] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            CheckShownWindows(expected);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        auto* about = window.findChild<QPushButton*>(QStringLiteral("cmdAbout"));
        QVERIFY(about);
        QTest::mouseClick(about, Qt::LeftButton);
        window.close();
    } else {
        ClipboardViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        mainTitle = viewer.windowTitle();
        CheckShownWindows(expected);
        viewer.close();
    }

    mChecked.removeDuplicates();
    for (const QString& title : std::as_const(windows))
        QVERIFY2(mChecked.contains(title), qPrintable(title + QStringLiteral(" was not checked; checked: ") +
                                                      mChecked.join(QStringLiteral(", "))));
    if (!desktopFile.isEmpty())
        QCOMPARE(EntryName(desktopFile), mainTitle);
}

QTEST_MAIN(TestWindowIcons)
#include "tst_window_icons.moc"
