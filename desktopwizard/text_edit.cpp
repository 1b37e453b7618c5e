#include "text_edit.h"

#include "clsWizard.h"
#include "desktop.h"
#include "editor.h"

#include <QTimer>

#include <algorithm>

namespace desktopwizard {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ProblemText(const codegen::DecodeError& error)
{
    return QStringLiteral("%1:%2: %3")
        .arg(error.where.line)
        .arg(error.where.column)
        .arg(QString::fromStdString(error.message));
}

bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

TextEdit::TextEdit(QString text, const QString& place)
    : mText(std::move(text)), mHost(mText, place + QStringLiteral(" (Code)"))
{
    const std::string module = mHost.ModuleText().toStdString();
    const QStringList lines = mHost.ModuleText().split(kCrLf);
    // The first line on which the decoder finds a MsgBox call; a line that
    // does not name it at all cannot hold one.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (!lines[n].contains(QLatin1String("msgbox"), Qt::CaseInsensitive))
            continue;
        const int line = int(n + 1);
        const auto found = codegen::FindMessageBoxAt(module, {line, 1});
        if (const auto* error = std::get_if<codegen::DecodeError>(&found)) {
            if (error->noMsgBox)
                continue;
            mProblem = ProblemText(*error);
            return;
        }
        const auto decoded = codegen::DecodeMessageBoxAt(module, line);
        if (const auto* error = std::get_if<codegen::DecodeError>(&decoded))
            mProblem = ProblemText(*error);
        else
            mBoxLine = line;
        return;
    }
}

TextEdit::~TextEdit()
{
    if (goWizard)
        goWizard->SetCodeTaker(nullptr);
}

void TextEdit::Open()
{
    if (mProblem || !goWizard || !goWizard->Window())
        return;
    goWizard->SetCodeTaker(this);
    mWindow = goWizard->Window();
    connect(mWindow, &QObject::destroyed, this, &TextEdit::WindowGone);
    if (mBoxLine > 0) {
        // The wizard reads the box as it reads the one at the cursor of a
        // code window: rewritten in place where its code holds more than the
        // generator writes, else replaced by new code.
        mHost.SetCursor(mBoxLine);
        goWizard->EditActiveCode(&mHost);
    }
}

QString TextEdit::WithTextLineEnds(const QString& code, qint32 nearLine) const
{
    // The break of the line the code goes to, else the text's first one,
    // else LF.
    QString lineEnd = mHost.LineEnd(nearLine);
    for (qint32 line = 1; lineEnd.isEmpty() && !mHost.LineEnd(line).isEmpty(); ++line)
        lineEnd = mHost.LineEnd(line);
    if (lineEnd.isEmpty())
        lineEnd = QStringLiteral("\n");
    QString out = code;
    return out.replace(kCrLf, lineEnd);
}

void TextEdit::Take(const std::optional<code_edit::CodeEdit>& edit, const QString& code)
{
    QString result;
    if (edit) {
        if (const QString why = code_handover::WhyNotReplaced(*edit, code); !why.isEmpty()) {
            LeftAsIs(why + u'.');
            return;
        }
        const qsizetype begin = mHost.IndexOf(edit->range.startLine, edit->range.startColumn);
        const qsizetype end = mHost.IndexOf(edit->range.endLine, edit->range.endColumn);
        if (begin < 0 || end < begin) {
            LeftAsIs(QStringLiteral("The message box's code could not be found in %1 again.")
                         .arg(code_edit::PlaceText(*edit)));
            return;
        }
        result = mText.left(begin) + WithTextLineEnds(code, edit->range.startLine) + mText.mid(end);
    } else {
        // New code, without the blank lines around it, on lines of its own:
        // in place of a blank text, else after the text.
        QString core = code;
        while (core.startsWith(kCrLf))
            core.remove(0, 2);
        while (core.endsWith(kCrLf))
            core.chop(2);
        const QString lines = WithTextLineEnds(core + kCrLf, 1);
        if (IsBlank(mText))
            result = lines;
        else if (mText.endsWith(u'\n') || mText.endsWith(u'\r'))
            result = mText + lines;
        else
            result = mText + WithTextLineEnds(kCrLf, 1) + lines;
    }
    if (mCheck) {
        if (const QString why = mCheck(result); !why.isEmpty()) {
            LeftAsIs(why);
            return;
        }
    }
    mResult = result;
    mFinished = true;
    CloseAfterFinish();
}

void TextEdit::LeftAsIs(const QString& why)
{
    mReason = why;
    platform::Desktop().MsgBox(why + QStringLiteral(" Nothing was changed."), 48);
    CloseAfterFinish();
}

void TextEdit::CloseAfterFinish()
{
    // Finish may still be at work on the window (it minimises it or leaves
    // it open, as the options say): it closes once Finish has returned.
    QTimer::singleShot(0, this, [] {
        if (goWizard)
            goWizard->UnloadWindow();
    });
}

void TextEdit::WindowGone()
{
    if (mState != State::Open)
        return;
    mState = mFinished ? State::Finished : State::Closed;
    if (goWizard)
        goWizard->SetCodeTaker(nullptr);
    emit Ended();
}

} // namespace desktopwizard
