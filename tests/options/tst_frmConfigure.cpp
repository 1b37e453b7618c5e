// The options dialog, driven with keys and clicks over a real wizard object.
#include "captions.h"
#include "wizard_fixture.h"

#include "clsWizard.h"
#include "codegen.h"
#include "fake_desktop.h"
#include "fonts.h"
#include "frmWizard.h"
#include "frmConfigure.h"
#include "leading_number.h"
#include "settings_store.h"
#include "twips.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

namespace {

using Options = WizardOptionValues;

Options WizardOptions()
{
    return OptionsOf(*goWizard);
}

void SetWizardOptions(const Options& o)
{
    goWizard->SetSaveWindowPos(o.saveWindowPos);
    goWizard->SetUseSettings(o.useSettings);
    goWizard->SetUseVariables(o.useVariables);
    goWizard->SetDeclareVariables(o.declareVariables);
    goWizard->SetFinishOption(o.finishOption);
    goWizard->SetMaxItems(o.maxItems);
}

} // namespace

Q_DECLARE_METATYPE(Options)

class TestOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openingShowsTheWizardsOptions_data();
    void openingShowsTheWizardsOptions();
    void windowLayoutAndCaptions();
    void tabOrderAndAccessKeys();
    void scrollBarArrows_data();
    void scrollBarArrows();
    void typingIntoTheCountBox_data();
    void typingIntoTheCountBox();
    void pastingIntoTheCountBox_data();
    void pastingIntoTheCountBox();
    void deletingTheWholeCount_data();
    void deletingTheWholeCount();
    void useVariablesEnablesDeclareVariables();
    void okSetsThePropertiesAndWritesInOrder();
    void enterPressesOK();
    void leavingWithoutOKChangesNothing_data();
    void leavingWithoutOKChangesNothing();
    void okWithAFailingStoreTellsOnceAndCloses();
    void storedCodeFormIsReadBack_data();
    void storedCodeFormIsReadBack();
    void codeFormChosenWithKeysIsStored_data();
    void codeFormChosenWithKeysIsStored();
    void codeFormForTheRunIsStoredOnlyWhenPicked_data();
    void codeFormForTheRunIsStoredOnlyWhenPicked();

private:
    // Opens a fresh dialog over the wizard window and waits until it shows.
    frmConfigure* Open();
    template <typename T> T* Child(const char* name)
    {
        auto* w = mDialog->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void ClickArrow(bool upper);

    std::unique_ptr<WizardRun> mRun;
    platform::FakeDesktop* mFake = nullptr;
    QPointer<frmConfigure> mDialog;
};

void TestOptionsDialog::init()
{
    mRun = std::make_unique<WizardRun>();
    mFake = &mRun->fake;
    mFake->settingsLog.clear();
    mFake->storeWrites = 0;
}

void TestOptionsDialog::cleanup()
{
    delete mDialog;
    mFake = nullptr;
    mRun.reset();
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget* w) { return w->isVisible(); }));
}

frmConfigure* TestOptionsDialog::Open()
{
    mDialog = new frmConfigure(goWizard->Window());
    mDialog->setAttribute(Qt::WA_DeleteOnClose, false);
    mDialog->show();
    if (!QTest::qWaitForWindowExposed(mDialog))
        qFatal("dialog not shown");
    mDialog->activateWindow();
    (void)QTest::qWaitForWindowActive(mDialog);
    return mDialog;
}

void TestOptionsDialog::ClickArrow(bool upper)
{
    auto* bar = Child<QScrollBar>("vscMaxItems");
    const QPoint at(bar->width() / 2, upper ? 1 : bar->height() - 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
}

void TestOptionsDialog::openingShowsTheWizardsOptions_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QList<bool>>("checked");     // the four check boxes
    QTest::addColumn<bool>("declareEnabled");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<int>("countBar");
    QTest::addColumn<int>("finishButton");

    QTest::newRow("empty store defaults")
        << kEmptyStoreOptions << QList<bool>{true, false, true, true} << true << "5" << 5 << 1;
    QTest::newRow("variables off keeps declare's own state")
        << Options{0, 1, 0, 1, 0, 20} << QList<bool>{false, true, false, true} << false << "20" << 20
        << 0;
    QTest::newRow("all off, no list entries")
        << Options{0, 0, 0, 0, 2, 0} << QList<bool>{false, false, false, false} << false << "0" << 0
        << 2;
    // Values the dialog has no control state for show what the wizard does
    // with them: only 1 counts as ticked, counts stop at the bar's ends, and a
    // finish option without a button leaves the wizard open.
    QTest::newRow("values beyond the controls")
        << Options{2, -1, 5, 1, 7, 99} << QList<bool>{false, false, false, true} << false << "20"
        << 20 << 0;
    QTest::newRow("negative count and finish")
        << Options{1, 1, 1, 0, -2, -3} << QList<bool>{true, true, true, false} << true << "0" << 0
        << 0;
}

void TestOptionsDialog::openingShowsTheWizardsOptions()
{
    QFETCH(Options, options);
    QFETCH(QList<bool>, checked);
    QFETCH(bool, declareEnabled);
    QFETCH(QString, countText);
    QFETCH(int, countBar);
    QFETCH(int, finishButton);

    SetWizardOptions(options);
    Open();
    QCOMPARE(Child<QCheckBox>("chkSaveWindowPos")->isChecked(), checked[0]);
    QCOMPARE(Child<QCheckBox>("chkUseSettings")->isChecked(), checked[1]);
    QCOMPARE(Child<QCheckBox>("chkUseVariables")->isChecked(), checked[2]);
    QCOMPARE(Child<QCheckBox>("chkDeclareVariables")->isChecked(), checked[3]);
    QCOMPARE(Child<QCheckBox>("chkDeclareVariables")->isEnabled(), declareEnabled);
    QCOMPARE(Child<QLineEdit>("txtMaxItems")->text(), countText);
    QCOMPARE(Child<QScrollBar>("vscMaxItems")->value(), countBar);
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "optFinish" + QByteArray::number(i);
        QCOMPARE(Child<QRadioButton>(name.constData())->isChecked(), i == finishButton);
    }
    QCOMPARE(QApplication::focusWidget(), Child<QCheckBox>("chkSaveWindowPos"));

    // Opening alone changes neither the wizard nor the store.
    QCOMPARE(WizardOptions(), options);
    QVERIFY(mFake->settingsLog.isEmpty());
}

void TestOptionsDialog::windowLayoutAndCaptions()
{
    Open();
    QCOMPARE(mDialog->windowTitle(), QString("Options"));
    QCOMPARE(mDialog->size(), platform::TwipsSize(3975, 5535));
    QCOMPARE(mDialog->minimumSize(), mDialog->maximumSize());
    const Qt::WindowFlags flags = mDialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);

    // Centred by its outer size on the fake's 1024 x 768 screen, whole twips:
    // (15360 - outer width) / 2, (11520 - outer height) / 2.
    const QSize outer = mDialog->frameGeometry().size();
    QVERIFY(outer.width() > mDialog->width());   // the frame counts
    QCOMPARE(mDialog->pos(), platform::TwipsPoint((15360 - platform::Twips(outer.width())) / 2,
                                                  (11520 - platform::Twips(outer.height())) / 2));

    QCOMPARE(mDialog->font(), platform::DesignFont("MS Sans Serif", 8.25));

    struct Expected {
        const char* name;
        QString caption;
        QRect twips;   // within the dialog or the frame
    };
    const QList<Expected> controls{
        {"Frame3", "General", {120, 60, 3735, 2115}},
        {"chkSaveWindowPos", "&Remember window position", {180, 300, 3375, 300}},
        {"chkUseSettings", "&Use next step settings for Preview && Finish", {180, 600, 3375, 300}},
        {"chkUseVariables", "U&se variables", {180, 900, 2235, 300}},
        {"chkDeclareVariables", "&Declare variables", {180, 1200, 2475, 300}},
        {"Frame2", "When finished", {120, 2340, 3735, 1335}},
        {"optFinish0", "&Leave wizard open", {180, 300, 2415, 300}},
        {"optFinish1", "&Close wizard", {180, 600, 2475, 300}},
        {"optFinish2", "M&inimize wizard", {180, 900, 2535, 300}},
        {"fraCodeForm", "Code form", {120, 3840, 3735, 1035}},
        {"optCodeForm0", "&Visual Basic", {180, 300, 2535, 300}},
        {"optCodeForm1", "Li&breOffice Basic", {180, 600, 2535, 300}},
        {"cmdCancel", "Cancel", {1680, 5040, 1035, 375}},
        {"cmdOK", "OK", {2820, 5040, 1035, 375}},
    };
    for (const auto& c : controls) {
        auto* w = Child<QWidget>(c.name);
        const QRect design = platform::TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(),
                                                 c.twips.height());
        // A caption may widen its control within its frame, never narrow it.
        QCOMPARE(w->pos(), design.topLeft());
        QCOMPARE(w->height(), design.height());
        QVERIFY(w->width() >= design.width());
        if (w->width() > design.width())
            QVERIFY(w->geometry().right() <= w->parentWidget()->contentsRect().right());
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        QCOMPARE(caption, c.caption);
        // No caption is cut off.
        const QString clipped = test_captions::ClippedCaption(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.name, clipped)));
    }
    auto* label = Child<QLabel>("lblMaxItems");
    QCOMPARE(label->text(), QString("&Maximum items in drop-down lists:"));
    QCOMPARE(label->pos(), platform::TwipsPoint(180, 1620));
    QVERIFY(label->width() >= label->sizeHint().width());
    // The count box and its bar keep their design sizes and their distance,
    // and stand after the label's text, at the design place or to its right.
    auto* box = Child<QWidget>("txtMaxItems");
    auto* bar = Child<QWidget>("vscMaxItems");
    QCOMPARE(box->size(), platform::TwipsSize(375, 300));
    QCOMPARE(bar->size(), platform::TwipsSize(210, 300));
    QCOMPARE(box->y(), platform::Px(1560));
    QCOMPARE(bar->y(), platform::Px(1560));
    QVERIFY(box->x() >= platform::Px(2760));
    QCOMPARE(bar->x() - box->x(), platform::Px(3180) - platform::Px(2760));
    QVERIFY2(label->geometry().right() < box->geometry().left(),
             qPrintable(QStringLiteral("label ends at %1").arg(label->geometry().right())));
    QVERIFY(bar->geometry().right() <= bar->parentWidget()->contentsRect().right());
    if (qEnvironmentVariableIsSet("TOLVA_SHOTS"))
        mDialog->grab().save(qEnvironmentVariable("TOLVA_SHOTS") + "/options.png");
    QVERIFY(Child<QPushButton>("cmdOK")->isDefault());
}

void TestOptionsDialog::tabOrderAndAccessKeys()
{
    Open();
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The option buttons form one stop: the selected one.
    QCOMPARE(visited, (QStringList{"chkUseSettings", "chkUseVariables", "chkDeclareVariables",
                                   "txtMaxItems", "vscMaxItems", "optFinish1", "optCodeForm0",
                                   "cmdCancel", "cmdOK", "chkSaveWindowPos"}));

    // A disabled box is passed over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("chkUseVariables"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!Child<QCheckBox>("chkDeclareVariables")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtMaxItems"));

    // The label's access key puts the focus into the count box, all selected.
    Child<QCheckBox>("chkSaveWindowPos")->setFocus();
    QTest::keyClick(mDialog, Qt::Key_M, Qt::AltModifier);
    auto* text = Child<QLineEdit>("txtMaxItems");
    QCOMPARE(QApplication::focusWidget(), text);
    QCOMPARE(text->selectedText(), QString("5"));

    // An option button's access key selects it.
    QTest::keyClick(mDialog, Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(Child<QRadioButton>("optFinish2")->isChecked());
    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);
    QCOMPARE(int(goWizard->FinishOption()), 2);
}

void TestOptionsDialog::scrollBarArrows_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("upper arrow raises") << true << QList<int>{12, 17, 20, 20};
    QTest::newRow("lower arrow lowers") << false << QList<int>{2, 0, 0};
}

void TestOptionsDialog::scrollBarArrows()
{
    QFETCH(bool, upper);
    QFETCH(QList<int>, values);

    goWizard->SetMaxItems(7);
    Open();
    auto* bar = Child<QScrollBar>("vscMaxItems");
    auto* text = Child<QLineEdit>("txtMaxItems");
    QCOMPARE(bar->value(), 7);
    for (int expected : values) {
        ClickArrow(upper);
        QCOMPARE(bar->value(), expected);
        QCOMPARE(text->text(), QString::number(expected));
    }
    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);
    QCOMPARE(int(goWizard->MaxItems()), values.last());
}

void TestOptionsDialog::typingIntoTheCountBox_data()
{
    QTest::addColumn<QString>("typed");   // typed over the whole selected text
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("stillSelected");

    QTest::newRow("above the range") << "25" << "20" << 20 << false;
    QTest::newRow("within") << "12" << "12" << 12 << false;
    QTest::newRow("letters never appear") << "abc" << "5" << 5 << true;
    QTest::newRow("letters between digits") << "1x2" << "12" << 12 << false;
    QTest::newRow("signs and points") << "-.3" << "3" << 3 << false;
    QTest::newRow("leading zeros dropped") << "007" << "7" << 7 << false;
    QTest::newRow("backspace passes") << "18\b" << "1" << 1 << false;
    QTest::newRow("zero") << "0" << "0" << 0 << false;
}

void TestOptionsDialog::typingIntoTheCountBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, bar);
    QFETCH(bool, stillSelected);

    Open();
    QTest::keyClick(mDialog, Qt::Key_M, Qt::AltModifier);
    auto* box = Child<QLineEdit>("txtMaxItems");
    QCOMPARE(box->selectedText(), QString("5"));
    for (QChar c : typed) {
        if (c == u'\b')
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString(c));
    }
    QCOMPARE(box->text(), text);
    QCOMPARE(Child<QScrollBar>("vscMaxItems")->value(), bar);
    QCOMPARE(box->cursorPosition(), int(box->text().size()));
    QCOMPARE(box->hasSelectedText(), stillSelected);
}

void TestOptionsDialog::pastingIntoTheCountBox_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bar");

    QTest::newRow("long digit string") << "123456789012345678901234567890" << "20" << 20;
    QTest::newRow("digits and letters refused") << "12ab" << "5" << 5;
}

void TestOptionsDialog::pastingIntoTheCountBox()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, bar);

    Open();
    QTest::keyClick(mDialog, Qt::Key_M, Qt::AltModifier);
    auto* box = Child<QLineEdit>("txtMaxItems");
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), text);
    QCOMPARE(Child<QScrollBar>("vscMaxItems")->value(), bar);
}

void TestOptionsDialog::deletingTheWholeCount_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");

    QTest::newRow("bar moves to 0, text follows") << 5 << "0";
    QTest::newRow("bar already 0, text stays empty") << 0 << "";
}

void TestOptionsDialog::deletingTheWholeCount()
{
    QFETCH(int, start);
    QFETCH(QString, text);

    goWizard->SetMaxItems(Int16(start));
    Open();
    QTest::keyClick(mDialog, Qt::Key_M, Qt::AltModifier);
    auto* box = Child<QLineEdit>("txtMaxItems");
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), text);
    QCOMPARE(Child<QScrollBar>("vscMaxItems")->value(), 0);
    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);
    QCOMPARE(int(goWizard->MaxItems()), 0);
    QVERIFY(mFake->settingsLog.contains(QString("Options/Max Items=0")));
}

void TestOptionsDialog::useVariablesEnablesDeclareVariables()
{
    Open();
    auto* use = Child<QCheckBox>("chkUseVariables");
    auto* declare = Child<QCheckBox>("chkDeclareVariables");
    QTest::mouseClick(use, Qt::LeftButton);
    QVERIFY(!use->isChecked());
    QVERIFY(!declare->isEnabled());
    QVERIFY(declare->isChecked());
    QTest::mouseClick(use, Qt::LeftButton);
    QVERIFY(declare->isEnabled());
    QTest::mouseClick(use, Qt::LeftButton);

    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);
    QCOMPARE(int(goWizard->UseVariables()), 0);
    QCOMPARE(int(goWizard->DeclareVariables()), 1);
    QVERIFY(mFake->settingsLog.contains("Options/Use Variables=0"));
    QVERIFY(mFake->settingsLog.contains("Options/Declare Variables=1"));
}

void TestOptionsDialog::okSetsThePropertiesAndWritesInOrder()
{
    Open();
    QTest::mouseClick(Child<QCheckBox>("chkSaveWindowPos"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>("chkUseSettings"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>("chkDeclareVariables"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>("optFinish2"), Qt::LeftButton);
    ClickArrow(true);
    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);

    QCOMPARE(mDialog->result(), int(QDialog::Accepted));
    QVERIFY(!mDialog->isVisible());
    QCOMPARE(WizardOptions(), (Options{0, 1, 1, 0, 2, 10}));
    QCOMPARE(mFake->settingsLog,
             (QStringList{"Options/Save Window Position=0", "Options/Use Settings=1",
                          "Options/Use Variables=1", "Options/Declare Variables=0",
                          "Options/Finish Option=2", "Options/Max Items=10", "Options/Code Form=0"}));
    QCOMPARE(mFake->settings.value("Tolva Message Box Wizard").value("Options").size(), 7);
    QCOMPARE(mFake->storeWrites, 1);   // the seven values in one write of the store
    QVERIFY(mFake->msgBoxes.isEmpty());

    // The next opening starts from the new values.
    delete mDialog;
    Open();
    QVERIFY(!Child<QCheckBox>("chkSaveWindowPos")->isChecked());
    QVERIFY(Child<QRadioButton>("optFinish2")->isChecked());
    QCOMPARE(Child<QLineEdit>("txtMaxItems")->text(), QString("10"));
}

void TestOptionsDialog::enterPressesOK()
{
    SetWizardOptions({1, 0, 1, 1, 7, 99});
    Open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(mDialog->result(), int(QDialog::Accepted));
    // What the dialog showed is what OK takes.
    QCOMPARE(WizardOptions(), (Options{1, 0, 1, 1, 0, 20}));
}

void TestOptionsDialog::leavingWithoutOKChangesNothing_data()
{
    QTest::addColumn<int>("how");   // 0 Cancel, 1 Escape, 2 close box, 3 Enter on Cancel
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
    QTest::newRow("Enter on the focused Cancel") << 3;
}

void TestOptionsDialog::leavingWithoutOKChangesNothing()
{
    QFETCH(int, how);
    const Options before{1, 0, 1, 1, 1, 5};
    SetWizardOptions(before);
    Open();
    QTest::mouseClick(Child<QCheckBox>("chkUseVariables"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>("optFinish0"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>("optCodeForm1"), Qt::LeftButton);
    ClickArrow(false);
    switch (how) {
    case 0: QTest::mouseClick(Child<QPushButton>("cmdCancel"), Qt::LeftButton); break;
    case 1: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case 2: QVERIFY(mDialog->close()); break;
    default:
        // Back from the first control over OK to Cancel, as the user tabs.
        Child<QCheckBox>("chkSaveWindowPos")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Child<QPushButton>("cmdCancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    }
    QCOMPARE(mDialog->result(), int(QDialog::Rejected));
    QVERIFY(!mDialog->isVisible());
    QCOMPARE(WizardOptions(), before);
    QCOMPARE(int(goWizard->CodeForm()), int(settings::kCodeFormVisualBasic));
    QVERIFY(mFake->settingsLog.isEmpty());

    delete mDialog;
    Open();
    QVERIFY(Child<QCheckBox>("chkUseVariables")->isChecked());
    QVERIFY(Child<QRadioButton>("optCodeForm0")->isChecked());
    QVERIFY(Child<QRadioButton>("optFinish1")->isChecked());
    QCOMPARE(Child<QLineEdit>("txtMaxItems")->text(), QString("5"));
}

void TestOptionsDialog::okWithAFailingStoreTellsOnceAndCloses()
{
    mFake->failSettingsWrites = true;
    Open();
    QTest::mouseClick(Child<QCheckBox>("chkUseSettings"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);
    QCOMPARE(mDialog->result(), int(QDialog::Accepted));
    QCOMPARE(int(goWizard->UseSettings()), 1);   // in effect for this run
    QCOMPARE(mFake->settingsLog.size(), 7);            // every key was tried
    QCOMPARE(mFake->msgBoxes.size(), 1);
    QVERIFY(mFake->msgBoxes.front().prompt.contains("could not be saved"));
}

void TestOptionsDialog::storedCodeFormIsReadBack_data()
{
    QTest::addColumn<QString>("stored");   // a null string: no such key
    QTest::addColumn<bool>("libreOffice");
    QTest::newRow("absent") << QString() << false;
    QTest::newRow("Visual Basic") << "0" << false;
    QTest::newRow("LibreOffice Basic") << "1" << true;
    // A value that no build writes is the default form.
    QTest::newRow("unknown number") << "2" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("a name, not a number") << "LibreOffice Basic" << false;
    QTest::newRow("empty") << "" << false;
}

// What the store holds is what the wizard writes with and the dialog shows.
void TestOptionsDialog::storedCodeFormIsReadBack()
{
    QFETCH(QString, stored);
    QFETCH(bool, libreOffice);
    mRun.reset();
    mRun = std::make_unique<WizardRun>([&](platform::FakeDesktop& fake) {
        if (!stored.isNull())
            WizardRun::store(fake, settings::kSectionOptions, settings::kKeyCodeForm, stored);
    });
    mFake = &mRun->fake;
    QCOMPARE(goWizard->CodeForm(), libreOffice ? settings::kCodeFormLibreOffice : settings::kCodeFormVisualBasic);
    QCOMPARE(goWizard->FinishInputs().dialect,
             libreOffice ? codegen::Dialect::LibreOffice : codegen::Dialect::VisualBasic);
    Open();
    QCOMPARE(Child<QRadioButton>("optCodeForm0")->isChecked(), !libreOffice);
    QCOMPARE(Child<QRadioButton>("optCodeForm1")->isChecked(), libreOffice);
    // Reading writes nothing: an unknown value stays until OK.
    QCOMPARE(mRun->stored(settings::kSectionOptions, settings::kKeyCodeForm), stored);
}

void TestOptionsDialog::codeFormChosenWithKeysIsStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("keys");   // pressed in the dialog, in order
    QTest::addColumn<bool>("libreOffice");  // chosen by them

    const int alt = int(Qt::AltModifier);
    QTest::newRow("access key B") << "0" << QList<int>{alt | Qt::Key_B} << true;
    QTest::newRow("access key V") << "1" << QList<int>{alt | Qt::Key_V} << false;
    // Tab from the finish options arrives at the chosen button; an arrow key
    // moves to the other one and chooses it.
    QTest::newRow("tab, then down") << "0" << QList<int>{alt | Qt::Key_C, Qt::Key_Tab, Qt::Key_Down} << true;
    QTest::newRow("tab, then up") << "1" << QList<int>{alt | Qt::Key_C, Qt::Key_Tab, Qt::Key_Up} << false;
    QTest::newRow("tab, no change") << "1" << QList<int>{alt | Qt::Key_C, Qt::Key_Tab} << true;
}

void TestOptionsDialog::codeFormChosenWithKeysIsStored()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, keys);
    QFETCH(bool, libreOffice);
    mRun.reset();
    mRun = std::make_unique<WizardRun>([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyCodeForm, stored);
    });
    mFake = &mRun->fake;
    Open();
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    const char* chosen = libreOffice ? "optCodeForm1" : "optCodeForm0";
    QTRY_VERIFY(Child<QRadioButton>(chosen)->isChecked());
    QCOMPARE(QApplication::focusWidget(), Child<QRadioButton>(chosen));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // OK
    QCOMPARE(mDialog->result(), int(QDialog::Accepted));

    const QString value = libreOffice ? "1" : "0";
    QCOMPARE(mFake->settingsLog.last(), "Options/Code Form=" + value);
    QCOMPARE(goWizard->FinishInputs().dialect,
             libreOffice ? codegen::Dialect::LibreOffice : codegen::Dialect::VisualBasic);
    // Read back when the wizard opens again.
    delete mDialog;
    mRun->Reopen();
    QCOMPARE(goWizard->CodeForm(), libreOffice ? settings::kCodeFormLibreOffice : settings::kCodeFormVisualBasic);
    Open();
    QVERIFY(Child<QRadioButton>(chosen)->isChecked());
}

void TestOptionsDialog::codeFormForTheRunIsStoredOnlyWhenPicked_data()
{
    QTest::addColumn<int>("storedForm");
    QTest::addColumn<int>("runForm");     // given for the run (msgbox-wizard --dialect)
    QTest::addColumn<int>("pickedForm");  // the other button clicked; -1: OK at once
    QTest::addColumn<int>("effective");   // the form in effect after OK
    QTest::addColumn<QString>("written");

    QTest::newRow("run form kept, stored form written back") << 0 << 1 << -1 << 1 << "0";
    QTest::newRow("other way round") << 1 << 0 << -1 << 0 << "1";
    QTest::newRow("picked form replaces the run's and is stored") << 0 << 1 << 0 << 0 << "0";
    QTest::newRow("picked LibreOffice over a Visual Basic run") << 0 << 0 << 1 << 1 << "1";
}

// A form given for the run shows in the dialog, but OK stores it only when
// the user picks a form there; the run's form stays in effect otherwise.
void TestOptionsDialog::codeFormForTheRunIsStoredOnlyWhenPicked()
{
    QFETCH(int, storedForm);
    QFETCH(int, runForm);
    QFETCH(int, pickedForm);
    QFETCH(int, effective);
    QFETCH(QString, written);
    mRun.reset();
    mRun = std::make_unique<WizardRun>([&](platform::FakeDesktop& fake) {
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyCodeForm, QString::number(storedForm));
    });
    mFake = &mRun->fake;
    goWizard->SetRunCodeForm(Int16(runForm));
    Open();
    QVERIFY(Child<QRadioButton>(runForm == 1 ? "optCodeForm1" : "optCodeForm0")->isChecked());
    if (pickedForm >= 0) {
        // A click on its caption (a radio button takes clicks on its circle
        // and caption only).
        auto* picked = Child<QRadioButton>(pickedForm == 1 ? "optCodeForm1" : "optCodeForm0");
        QTest::mouseClick(picked, Qt::LeftButton, {}, QPoint(picked->height() + 4, picked->height() / 2));
        QVERIFY(picked->isChecked());
    }
    QTest::mouseClick(Child<QPushButton>("cmdOK"), Qt::LeftButton);
    QCOMPARE(int(goWizard->CodeForm()), effective);
    QCOMPARE(mRun->stored(settings::kSectionOptions, settings::kKeyCodeForm), written);
    // The run's form outlasts the window's reload; a picked form is the
    // chosen one from now on.
    delete mDialog;
    mRun->Reopen();
    QCOMPARE(int(goWizard->CodeForm()), effective);
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_frmConfigure.moc"
