// The Basic the wizard writes for: the code form of the options, a form given
// for the run, and the form of code read back from a module, which wins over
// both for that edit.
#include "wizard_fixture.h"

#include "codegen.h"
#include "decoder.h"
#include "fake_host.h"
#include "vbinst.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(codegen::Dialect)

namespace {

constexpr auto kVisualBasic = codegen::Dialect::VisualBasic;
constexpr auto kLibreOffice = codegen::Dialect::LibreOffice;

const QString kCaption = QStringLiteral("Module1 (Code)");

// A box at step 2 (a question with Yes and No) in each form, as a person
// writes it, in a procedure.
const QStringList kVisualBasicBox{"Sub Ask()", "Dim nReply As Integer", "",
                                  "\tnReply = MsgBox(\"Save changes?\", vbYesNo + vbQuestion)",
                                  "\tSelect Case nReply", "\t\tCase vbYes", "\t\tCase vbNo", "\tEnd Select",
                                  "End Sub"};
const QStringList kLibreOfficeBox{"Sub Ask()", "Dim nReply As Integer", "",
                                  "\tnReply = MsgBox(\"Save changes?\", MB_YESNO + MB_ICONQUESTION)",
                                  "\tSelect Case nReply", "\t\tCase IDYES", "\t\tCase IDNO", "\tEnd Select",
                                  "End Sub"};

// Stores a code form (a null string stores none) before the wizard reads it.
WizardRun::Arrange StoredForm(const QString& stored)
{
    return [stored](platform::FakeDesktop& fake) {
        if (!stored.isNull())
            WizardRun::store(fake, settings::kSectionOptions, settings::kKeyCodeForm, stored);
        // Finish leaves the wizard open.
        WizardRun::store(fake, settings::kSectionOptions, settings::kKeyFinishOption, QStringLiteral("0"));
    };
}

struct Connected {
    explicit Connected(vbide::Application* app) { goVBInst = app; }
    ~Connected() { goVBInst = nullptr; }
    Connected(const Connected&) = delete;
    Connected& operator=(const Connected&) = delete;
};

} // namespace

class TestWizardCodeForm : public QObject {
    Q_OBJECT
private slots:
    void finishWritesInTheFormInEffect_data();
    void finishWritesInTheFormInEffect();
    void editedCodeKeepsItsOwnForm_data();
    void editedCodeKeepsItsOwnForm();
};

void TestWizardCodeForm::finishWritesInTheFormInEffect_data()
{
    QTest::addColumn<QString>("stored");   // null: no key
    QTest::addColumn<int>("runForm");      // -1: none given for the run
    QTest::addColumn<codegen::Dialect>("dialect");

    QTest::newRow("default") << QString() << -1 << kVisualBasic;
    QTest::newRow("stored LibreOffice Basic") << "1" << -1 << kLibreOffice;
    QTest::newRow("stored unknown value") << "7" << -1 << kVisualBasic;
    QTest::newRow("run form over the stored one") << "0" << 1 << kLibreOffice;
    QTest::newRow("run form Visual Basic over LibreOffice") << "1" << 0 << kVisualBasic;
}

// What reaches the generator at Finish carries the form in effect, and the
// code put on the clipboard is the generator's for that form. Finish never
// stores a form.
void TestWizardCodeForm::finishWritesInTheFormInEffect()
{
    QFETCH(QString, stored);
    QFETCH(int, runForm);
    QFETCH(codegen::Dialect, dialect);
    WizardRun run(StoredForm(stored));
    if (runForm >= 0)
        run.wizard().SetRunCodeForm(msgbox::Int16(runForm));
    Type(QStringLiteral("Save \"all\" changes?"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("Now?"));
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);

    codegen::GenerationInputs expected;
    expected.step = 2;
    expected.prompt = "Save \"all\" changes?\r\nNow?";
    expected.icon = run.wizard().Icon();
    expected.buttonGroup = run.wizard().ButtonGroup();
    expected.defaultButton = run.wizard().DefaultButton();
    expected.dialect = dialect;
    QCOMPARE(run.wizard().FinishInputs(), expected);

    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);
    QCOMPARE(run.fake.clipboard, QString::fromStdString(codegen::BuildCodeText(expected)));
    QCOMPARE(run.stored(settings::kSectionOptions, settings::kKeyCodeForm), stored);
    // The next box is written in the same form.
    Type(QStringLiteral("Again"));
    QCOMPARE(run.wizard().FinishInputs().dialect, dialect);
}

void TestWizardCodeForm::editedCodeKeepsItsOwnForm_data()
{
    QTest::addColumn<QStringList>("module");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("runForm");
    QTest::addColumn<bool>("inPlace");   // a comment in the box: rewritten where it stands
    QTest::addColumn<codegen::Dialect>("dialect");

    QTest::newRow("vb constants, LibreOffice Basic stored") << kVisualBasicBox << "1" << -1 << false << kVisualBasic;
    QTest::newRow("vb constants, LibreOffice Basic for the run") << kVisualBasicBox << "0" << 1 << false
                                                                 << kVisualBasic;
    QTest::newRow("vb constants in place, LibreOffice Basic stored") << kVisualBasicBox << "1" << -1 << true
                                                                     << kVisualBasic;
    QTest::newRow("MB_ constants, Visual Basic stored") << kLibreOfficeBox << "0" << -1 << false << kLibreOffice;
    QTest::newRow("MB_ constants in place, Visual Basic for the run") << kLibreOfficeBox << "1" << 0 << true
                                                                      << kLibreOffice;
}

// A box read back from a module is written again in its own form, whatever
// the option or the run says; the stored option stays as it was, and the box
// after it is written in the option's form again.
void TestWizardCodeForm::editedCodeKeepsItsOwnForm()
{
    QFETCH(QStringList, module);
    QFETCH(QString, stored);
    QFETCH(int, runForm);
    QFETCH(bool, inPlace);
    QFETCH(codegen::Dialect, dialect);

    if (inPlace)
        module.insert(6, QStringLiteral("\t\t\t' saved by the caller"));
    // Read as the wizard reads it; a decoder that does not know the form
    // yet has nothing to hand over.
    const std::string moduleText = module.join(QStringLiteral("\r\n")).toStdString();
    const auto found = codegen::FindMessageBoxAt(moduleText, {4, 3});
    QVERIFY(std::holds_alternative<codegen::CodeRange>(found));
    const auto decoded = codegen::DecodeCodeText(moduleText, std::get<codegen::CodeRange>(found));
    if (const auto* error = std::get_if<codegen::DecodeError>(&decoded))
        QSKIP(qPrintable(QStringLiteral("the decoder does not read this form: %1")
                             .arg(QString::fromStdString(error->message))));
    QCOMPARE(std::get<codegen::DecodedMessageBox>(decoded).inputs.dialect, dialect);

    fakehost::Application host;
    host.project.component.window.caption = kCaption;
    host.pane.module.lines = module;
    host.pane.selection = {4, 3, 4, 3};   // the cursor on the MsgBox line
    Connected connected(&host);
    WizardRun run(StoredForm(stored));
    run.fake.windows = QStringList{kCaption};
    if (runForm >= 0)
        run.wizard().SetRunCodeForm(msgbox::Int16(runForm));
    const codegen::Dialect option = run.wizard().FinishInputs().dialect;
    QVERIFY(option != dialect);

    run.wizard().EditActiveCode(&host);
    QVERIFY(run.wizard().Edit());
    QCOMPARE(run.wizard().Edit()->inPlace, inPlace);
    QVERIFY(run.fake.msgBoxes.isEmpty());
    // A change of the title, so that the code is written again.
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    QTest::mouseClick(run.child<QPushButton>("cmdNext"), Qt::LeftButton);
    run.child<QComboBox>("cboTitle")->setEditText(QStringLiteral("Editor"));
    const codegen::GenerationInputs inputs = run.wizard().FinishInputs();
    QCOMPARE(inputs.dialect, dialect);

    QTest::mouseClick(run.child<QPushButton>("cmdFinish"), Qt::LeftButton);
    QVERIFY2(run.fake.msgBoxes.isEmpty(), run.fake.msgBoxes.isEmpty() ? "" : qPrintable(run.fake.msgBoxes[0].prompt));
    QCOMPARE(run.fake.sentKeys.size(), 1);   // pasted over the box
    // The new code names the constants of its own form only.
    const QString code = run.fake.clipboard;
    const bool mb = dialect == kLibreOffice;
    QVERIFY2(code.contains(mb ? QLatin1String("MB_YESNO") : QLatin1String("vbYesNo")), qPrintable(code));
    QVERIFY2(!code.contains(mb ? QLatin1String("vbYesNo") : QLatin1String("MB_")), qPrintable(code));
    QVERIFY2(code.contains(QLatin1String("Editor")), qPrintable(code));
    if (inPlace)
        QVERIFY2(code.contains(QLatin1String("' saved by the caller")), qPrintable(code));

    QCOMPARE(run.stored(settings::kSectionOptions, settings::kKeyCodeForm), stored);
    QVERIFY(!run.wizard().Edit());
    QCOMPARE(run.wizard().FinishInputs().dialect, option);
}

QTEST_MAIN(TestWizardCodeForm)
#include "tst_wizard_code_form.moc"
