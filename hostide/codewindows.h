// The host IDE's code windows: top-level text editors captioned like
// "Module1 (Code)". The most recently active one is the active code window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QPlainTextEdit;

namespace hostide {

class CodeWindows : public QObject {
    Q_OBJECT

public:
    explicit CodeWindows(QObject* parent = nullptr);
    ~CodeWindows() override;

    // Opens the next module's code window, shows it and makes it the active one.
    QPlainTextEdit* NewWindow();
    // The most recently active code window that is still open, or nullptr.
    QPlainTextEdit* Active() const;
    // The open code windows, most recently active first.
    QList<QPlainTextEdit*> Windows() const;
    void CloseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeActive(QPlainTextEdit* window);

    QList<QPointer<QPlainTextEdit>> mRecent; // most recently active first
    int mNextModule = 1;
};

} // namespace hostide
