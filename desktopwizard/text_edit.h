// The wizard on a text of its own, for msgbox-wizard --filter and
// --edit-clipboard: the text's message box is read into the pages (or, for a
// text without one, a new box is composed), and Finish gives the whole text
// back with only the box's code changed -- every other character, line break
// and indentation as it was. Nothing is pasted and the clipboard is not
// touched: what becomes of the text is the caller's business.
#pragma once

#include "code_handover.h"
#include "text_host.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace desktopwizard {

class TextEdit : public QObject, private code_handover::CodeTaker {
    Q_OBJECT
public:
    enum class State {
        Open,     // the wizard window is open on the text
        Finished, // Finish gave Text() with the box
        Closed,   // closed, or the text left as it is (Reason() says why)
    };

    // `place` names the text in the wizard's texts ("the text").
    TextEdit(QString text, const QString& place);
    ~TextEdit() override;

    // Where the text holds a MsgBox that cannot be read: the place and the
    // decoder's message, "3:14: <message>". Nothing for a text the wizard can
    // open on: one message box (the first MsgBox of the text), or none.
    std::optional<QString> Problem() const { return mProblem; }

    // Checks the whole text that a Finish gives before it is taken: the
    // reason, ready to be shown, why it cannot be (the text is then left as
    // it is), or an empty text.
    using Check = std::function<QString(const QString& text)>;
    void SetCheck(Check check) { mCheck = std::move(check); }

    // Opens the wizard (goWizard, created and shown by the caller) on the
    // text: its message box on the pages, or the pages as the wizard opened
    // for a text without one. Nothing happens for a text with a Problem().
    // Ended() is emitted once the window has closed, by Finish or not.
    void Open();

    State GetState() const { return mState; }
    // The whole text with the box's code in place (Finished), else the text
    // as it was given.
    QString Text() const { return mState == State::Finished ? mResult : mText; }
    // Why a Finish left the text as it is; empty otherwise.
    QString Reason() const { return mReason; }

signals:
    void Ended();

private:
    void Take(const std::optional<code_edit::CodeEdit>& edit, const QString& code) override;
    void LeftAsIs(const QString& why) override;
    // The window is gone: a Finish has its result, else the text stays.
    void WindowGone();
    // Closes the window once the Finish that ended it has returned.
    void CloseAfterFinish();
    // `code` (CR LF breaks) with the line breaks of the text.
    QString WithTextLineEnds(const QString& code, qint32 nearLine) const;

    QString mText;
    TextHost mHost;
    int mBoxLine = 0; // the line of the box's MsgBox, 0 for none
    std::optional<QString> mProblem;
    State mState = State::Open;
    QString mResult;
    QString mReason;
    bool mFinished = false;
    Check mCheck;
    QPointer<QWidget> mWindow;
};

} // namespace desktopwizard
