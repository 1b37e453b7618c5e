// What the language server finds in a module: the diagnostics with their
// ranges as the client counts them (UTF-16), the quick fixes applied to the
// text, and the hover text of a box.

#include "analysis.h"
#include "code_text.h"
#include "text_document.h"

#include <QTest>

#include <algorithm>

using code_text::Lines;

namespace {

// A finding as "line:character-line:character severity code", lines and
// characters from 0 as the protocol counts them.
QString Described(const lsp::TextDocument& document, const lsp::Finding& f)
{
    const lsp::Position from = document.PositionOf(f.begin, lsp::PositionEncoding::Utf16);
    const lsp::Position to = document.PositionOf(f.end, lsp::PositionEncoding::Utf16);
    return QStringLiteral("%1:%2-%3:%4 %5 %6")
        .arg(from.line)
        .arg(from.character)
        .arg(to.line)
        .arg(to.character)
        .arg(static_cast<int>(f.severity))
        .arg(QString::fromStdString(f.code));
}

} // namespace

class TestLspAnalysis : public QObject {
    Q_OBJECT

private slots:
    void diagnostics_data();
    void diagnostics();
    void hover_data();
    void hover();
    void boxUnderTheCursor();
};

void TestLspAnalysis::diagnostics_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QStringList>("findings"); // Described(), in the order of the code
    QTest::addColumn<QByteArray>("fixed");     // the module with every sure fix applied

    const QByteArray condition = Lines({"Sub A()", "    If MsgBox(\"Sure?\", vbYesNo) = vbOK Then Beep", "End Sub"});
    QTest::newRow("a reply the buttons cannot return, two could be meant")
        << condition << QStringList{"1:34-1:38 2 unreachable-reply"} << condition;
    QTest::newRow("a Case the buttons cannot return, one is left")
        << Lines({"r = MsgBox(\"Go?\", vbYesNo)", "Select Case r", "Case vbYes", "Case vbCancel", "End Select"})
        << QStringList{"3:5-3:13 2 unreachable-reply"}
        << Lines({"r = MsgBox(\"Go?\", vbYesNo)", "Select Case r", "Case vbYes", "Case vbNo", "End Select"});
    QTest::newRow("a lone OK compared with Yes, as a number")
        << Lines({"If 6 = MsgBox(\"Done\") Then Beep"}) << QStringList{"0:3-0:4 2 unreachable-reply"}
        << Lines({"If vbOK = MsgBox(\"Done\") Then Beep"});
    QTest::newRow("an If chain") << Lines({"n = MsgBox(\"Go?\", vbRetryCancel)", "If n = vbRetry Then", "ElseIf n = vbIgnore Then", "End If"})
                                 << QStringList{"2:11-2:19 2 unreachable-reply"}
                                 << Lines({"n = MsgBox(\"Go?\", vbRetryCancel)", "If n = vbRetry Then", "ElseIf n = vbCancel Then", "End If"});
    QTest::newRow("a default button past the last")
        << Lines({"MsgBox \"x\", vbYesNo + vbDefaultButton3"}) << QStringList{"0:22-0:38 2 default-button"}
        << Lines({"MsgBox \"x\", vbYesNo + vbDefaultButton3"});
    QTest::newRow("a default button of a lone OK") << Lines({"MsgBox \"x\", vbDefaultButton2"})
                                                   << QStringList{"0:12-0:28 2 style"}
                                                   << Lines({"MsgBox \"x\", vbDefaultButton2"});
    QTest::newRow("two icons") << Lines({"MsgBox \"x\", vbCritical + vbQuestion"})
                               << QStringList{"0:25-0:35 2 style"} << Lines({"MsgBox \"x\", vbCritical + vbQuestion"});
    QTest::newRow("two button groups summing into a third")
        << Lines({"MsgBox \"x\", vbYesNo + vbOKCancel"}) << QStringList{"0:22-0:32 2 style"}
        << Lines({"MsgBox \"x\", vbYesNo + vbOKCancel"});
    QTest::newRow("a numeric style") << Lines({"MsgBox \"x\", 291"}) << QStringList{"0:12-0:15 4 numeric-style"}
                                     << Lines({"MsgBox \"x\", vbQuestion + vbYesNoCancel + vbDefaultButton2"});
    QTest::newRow("a number beside a constant, system modal")
        << Lines({"MsgBox \"x\", vbQuestion + &H1004"}) << QStringList{"0:25-0:31 4 numeric-style"}
        << Lines({"MsgBox \"x\", vbQuestion + vbYesNo + vbSystemModal"});
    // Characters before the place count in UTF-16 units: the emoji counts two.
    QTest::newRow("non-ASCII text before the place")
        << Lines({"MsgBox \"Gr\u00fc\u00dfe \U0001F600\", 36"}) << QStringList{"0:19-0:21 4 numeric-style"}
        << Lines({"MsgBox \"Gr\u00fc\u00dfe \U0001F600\", vbQuestion + vbYesNo"});
    QTest::newRow("a number read through a variable is fixed where it stands")
        << Lines({"s = 4", "MsgBox \"x\", s"}) << QStringList{"0:4-0:5 4 numeric-style"}
        << Lines({"s = vbYesNo", "MsgBox \"x\", s"});
    // A LibreOffice Basic module: what a fix writes is in its constants (the
    // vb ones are Empty there), also for a box that names none itself.
    QTest::newRow("LibreOffice Basic's constants in the fixes")
        << Lines({"r = MsgBox(\"Go?\", MB_YESNO)", "Select Case r", "Case IDYES", "Case IDCANCEL", "End Select",
                  "MsgBox \"x\", 36"})
        << QStringList{"3:5-3:13 2 unreachable-reply", "5:12-5:14 4 numeric-style"}
        << Lines({"r = MsgBox(\"Go?\", MB_YESNO)", "Select Case r", "Case IDYES", "Case IDNO", "End Select",
                  "MsgBox \"x\", MB_ICONQUESTION + MB_YESNO"});
    const QByteArray clean = Lines({"Sub A()", "    r = MsgBox(\"Go?\", vbQuestion + vbYesNo, \"Editor\")",
                                    "    If r = vbNo Then Exit Sub", "    MsgBox STYLE_TEXT, 0", "End Sub"});
    QTest::newRow("clean boxes") << clean << QStringList{} << clean;
    // Several boxes, findings in order; the text between them stays.
    QTest::newRow("several boxes") << Lines({"MsgBox \"a\", 4", "' MsgBox \"b\", 5", "MsgBox \"c\", vbOKOnly + 48"})
                                   << QStringList{"0:12-0:13 4 numeric-style", "2:23-2:25 4 numeric-style"}
                                   << Lines({"MsgBox \"a\", vbYesNo", "' MsgBox \"b\", 5",
                                             "MsgBox \"c\", vbOKOnly + vbExclamation"});
}

void TestLspAnalysis::diagnostics()
{
    QFETCH(QByteArray, module);
    QFETCH(QStringList, findings);
    QFETCH(QByteArray, fixed);
    const lsp::TextDocument document(module.toStdString(), 1);
    const lsp::Analysis analysis = lsp::Analyze(document.Text());
    QStringList found;
    for (const lsp::Finding& f : analysis.findings) {
        found.append(Described(document, f));
        QVERIFY(!f.message.empty());
    }
    QCOMPARE(found, findings);

    // The fixes, applied from the last to the first so that offsets hold.
    std::string text = document.Text();
    std::vector<lsp::TextEdit> edits;
    for (const lsp::Finding& f : analysis.findings) {
        if (f.fix)
            edits.push_back(f.fix->edit);
    }
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.begin > b.begin; });
    for (const lsp::TextEdit& edit : edits)
        text.replace(edit.begin, edit.end - edit.begin, edit.text);
    QCOMPARE(QByteArray::fromStdString(text), fixed);
    // A fixed module has nothing more to fix.
    for (const lsp::Finding& f : lsp::Analyze(text).findings)
        QVERIFY2(!f.fix, f.message.c_str());
}

void TestLspAnalysis::hover_data()
{
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<QString>("text");

    QTest::newRow("every part") << Lines({"sTitle = \"Editor\"",
                                          "nReply = MsgBox(\"Save changes?\" & vbCrLf & \"Unsaved work is lost.\", "
                                          "vbQuestion + vbYesNoCancel + vbDefaultButton2 + vbSystemModal, sTitle, "
                                          "\"editor.hlp\", 1000)",
                                          "Select Case nReply", "Case vbYes", "Case vbNo", "End Select"})
                                << QStringLiteral("**Message box**\n\n"
                                                  "Title: **Editor**\n\n"
                                                  "Icon: Question (a question mark)\n\n"
                                                  "Prompt:\n\n"
                                                  "> Save changes?\n>\n> Unsaved work is lost\\.\n\n"
                                                  "Buttons: [Yes] [**No**] (default) [Cancel]\n\n"
                                                  "Modality: system modal: it stays above every window\n\n"
                                                  "Help file: editor\\.hlp, context 1000\n\n"
                                                  "Style: `vbQuestion + vbYesNoCancel + vbDefaultButton2 + "
                                                  "vbSystemModal = 4387`\n\n"
                                                  "The code tests: vbYes, vbNo");
    QTest::newRow("a bare box, a kept title") << Lines({"MsgBox \"Done*\", , App.Title"})
                                              << QStringLiteral("**Message box**\n\n"
                                                                "Title: `App.Title`\n\n"
                                                                "Icon: none\n\n"
                                                                "Prompt:\n\n"
                                                                "> Done\\*\n\n"
                                                                "Buttons: [**OK**] (default)\n\n"
                                                                "Modality: application modal\n\n"
                                                                "Style: `vbOKOnly = 0`");
    QTest::newRow("a help button beside the group")
        << Lines({"MsgBox \"x\", vbCritical + vbRetryCancel + vbMsgBoxHelpButton"})
        << QStringLiteral("**Message box**\n\n"
                          "Title: the program's name\n\n"
                          "Icon: Critical (a red cross)\n\n"
                          "Prompt:\n\n"
                          "> x\n\n"
                          "Buttons: [**Retry**] (default) [Cancel] [Help]\n\n"
                          "Modality: application modal\n\n"
                          "Style: `vbCritical + vbRetryCancel + vbMsgBoxHelpButton = 16405`");
    QTest::newRow("LibreOffice Basic's constants")
        << Lines({"r = MsgBox(\"Go?\", MB_ICONSTOP + MB_YESNO + MB_DEFBUTTON2)", "If r = IDNO Then Exit Sub"})
        << QStringLiteral("**Message box**\n\n"
                          "Title: the program's name\n\n"
                          "Icon: Critical (a red cross)\n\n"
                          "Prompt:\n\n"
                          "> Go?\n\n"
                          "Buttons: [Yes] [**No**] (default)\n\n"
                          "Modality: application modal\n\n"
                          "Style: `MB_ICONSTOP + MB_YESNO + MB_DEFBUTTON2 = 276`\n\n"
                          "The code tests: IDNO");
    QTest::newRow("a box that cannot be read says why")
        << Lines({"MsgBox \"x\", vbCritical + vbQuestion"})
        << QStringLiteral("**Message box** \u2014 it cannot be read: the style names a second icon");
}

void TestLspAnalysis::hover()
{
    QFETCH(QByteArray, module);
    QFETCH(QString, text);
    const lsp::Analysis analysis = lsp::Analyze(module.toStdString());
    const std::size_t at = static_cast<std::size_t>(module.indexOf("MsgBox"));
    const codegen::ModuleMessageBox* box = lsp::BoxOnLine(analysis, at);
    QVERIFY(box);
    QCOMPARE(QString::fromStdString(lsp::HoverText(*box)), text);
}

void TestLspAnalysis::boxUnderTheCursor()
{
    // The box of a MsgBox line is found anywhere on its logical line, its
    // continuation included; the piece's other lines hold it for the code
    // actions, and the line after the piece holds none.
    const QByteArray module = Lines({"Sub A()", "    s = \"Go?\"", "    r = MsgBox(s, _", "        vbYesNo)",
                                     "    If r = vbYes Then Beep", "End Sub"});
    const lsp::Analysis analysis = lsp::Analyze(module.toStdString());
    QCOMPARE(analysis.boxes.size(), std::size_t{1});
    const auto* box = &analysis.boxes.front();
    auto offset = [&](const char* text) { return static_cast<std::size_t>(module.indexOf(text)); };
    QCOMPARE(lsp::BoxOnLine(analysis, offset("r = MsgBox")), box);
    QCOMPARE(lsp::BoxOnLine(analysis, offset("vbYesNo)")), box);
    QCOMPARE(lsp::BoxOnLine(analysis, offset("s = \"Go?\"")), nullptr);
    QCOMPARE(lsp::BoxAround(analysis, offset("s = \"Go?\"")), box);
    QCOMPARE(lsp::BoxAround(analysis, offset("If r")), box);
    QCOMPARE(lsp::BoxAround(analysis, offset("End Sub")), nullptr);
    QCOMPARE(lsp::BoxAround(analysis, offset("Sub A")), nullptr);
}

QTEST_APPLESS_MAIN(TestLspAnalysis)
#include "tst_lsp_analysis.moc"
