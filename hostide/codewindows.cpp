#include "codewindows.h"

#include "desktop.h"
#include "objectmodel.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextBlock>

namespace hostide {

// --- CodeEditor

CodeEditor::CodeEditor(const QString& moduleName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleDescription(QStringLiteral("Code window"));
    SetModuleName(moduleName);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Code is indented with tabs; show a tab as four columns, as code editors do.
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    resize(560, 360);
}

void CodeEditor::SetModuleName(const QString& name)
{
    mModuleName = name;
    setObjectName(name);
    setWindowTitle(QStringLiteral("%1 (Code)").arg(name));
    setAccessibleName(windowTitle());
}

void CodeEditor::Load(const QString& filePath, const QString& moduleName, const ModuleText& text)
{
    mFilePath = filePath;
    mFormat = text.format;
    SetModuleName(moduleName);
    setPlainText(text.text);
    document()->setModified(false);
}

void CodeEditor::Saved(const QString& filePath, const QString& moduleName, const ModuleFormat& format)
{
    mFilePath = filePath;
    mFormat = format;
    SetModuleName(moduleName);
    document()->setModified(false);
}

QString CodeEditor::Text() const
{
    // Block by block: the document's plain text would turn no-break spaces
    // into plain ones.
    QStringList lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines.join(u'\n');
}

// --- CodeWindows

CodeWindows::CodeWindows(QObject* parent)
    : QObject(parent)
{
    askSavePath = [](CodeEditor* window) {
        const QString suggested = window->FilePath().isEmpty()
            ? QDir::current().filePath(window->ModuleName() + QStringLiteral(".bas"))
            : window->FilePath();
        return QFileDialog::getSaveFileName(window, QStringLiteral("Save %1 As").arg(window->ModuleName()),
                                            suggested,
                                            QStringLiteral("Modules (*.bas *.cls *.frm);;All files (*)"));
    };
}

CodeWindows::~CodeWindows()
{
    CloseAll();
}

CodeEditor* CodeWindows::CreateWindow(const QString& moduleName)
{
    auto* window = new CodeEditor(moduleName);
    window->installEventFilter(this);
    return window;
}

CodeEditor* CodeWindows::NewWindow()
{
    CodeEditor* window = CreateWindow(QStringLiteral("Module%1").arg(mNextModule));
    ++mNextModule;
    MakeActive(window);
    window->show();
    window->activateWindow();
    return window;
}

CodeEditor* CodeWindows::OpenFile(const QString& filePath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    for (CodeEditor* window : Windows()) {
        if (!window->FilePath().isEmpty() && QFileInfo(window->FilePath()) == QFileInfo(path)) {
            MakeActive(window);
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportHostError(QStringLiteral("The file %1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportHostError(QStringLiteral("The file %1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return nullptr;
    }
    const ModuleText text = DecodeModuleFile(bytes);
    const QString name = ModuleNameOf(text.text, path);
    CodeEditor* window = CreateWindow(name);
    window->Load(path, name, text);
    MakeActive(window);
    window->show();
    window->activateWindow();
    emit FileUsed(path);
    return window;
}

bool CodeWindows::Save(CodeEditor* window)
{
    if (!window)
        return false;
    if (window->FilePath().isEmpty()) {
        const QString path = askSavePath ? askSavePath(window) : QString();
        return !path.isEmpty() && SaveAs(window, path);
    }
    return SaveAs(window, window->FilePath());
}

bool CodeWindows::SaveAs(CodeEditor* window, const QString& filePath)
{
    if (!window || filePath.isEmpty())
        return false;
    const QString path = QFileInfo(filePath).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(path);
    const QString text = window->Text();
    ModuleFormat format = window->Format();
    if (const auto bad = FindUnencodable(text, format.encoding)) {
        // Never write a character that the file cannot hold as something else:
        // offer UTF-8, or leave the file as it is.
        const int reply = platform::Desktop().MsgBox(
            QStringLiteral("%1 is written in %2, which cannot hold the character \"%3\" (line %4, column %5) "
                           "and perhaps others.\n\nSave the file in UTF-8 instead?")
                .arg(shown, EncodingName(format.encoding), bad->character)
                .arg(bad->line)
                .arg(bad->column),
            4 + 48, QStringLiteral("Host IDE"));
        if (reply != 6)
            return false;
        format.encoding = FileEncoding::Utf8;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeModuleFile(text, format)) < 0 || !file.commit()) {
        ReportHostError(QStringLiteral("The file %1 could not be saved: %2").arg(shown, file.errorString()));
        return false;
    }
    const bool renamed = QFileInfo(path) != QFileInfo(window->FilePath());
    window->Saved(path, renamed || window->FilePath().isEmpty() ? ModuleNameOf(text, path) : window->ModuleName(), format);
    emit FileUsed(path);
    return true;
}

bool CodeWindows::MaybeSave(CodeEditor* window)
{
    if (!window || !window->Modified())
        return true;
    const QString name = window->FilePath().isEmpty() ? window->ModuleName()
                                                      : QDir::toNativeSeparators(window->FilePath());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Host IDE"),
                    QStringLiteral("Save the changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return Save(window);
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

bool CodeWindows::MaybeSaveAll()
{
    for (CodeEditor* window : Windows()) {
        if (!MaybeSave(window))
            return false;
    }
    return true;
}

CodeEditor* CodeWindows::Active() const
{
    for (const auto& window : mRecent) {
        if (window)
            return window;
    }
    return nullptr;
}

QList<CodeEditor*> CodeWindows::Windows() const
{
    QList<CodeEditor*> open;
    for (const auto& window : mRecent) {
        if (window)
            open.append(window);
    }
    return open;
}

void CodeWindows::CloseAll()
{
    const QList<CodeEditor*> open = Windows();
    for (CodeEditor* window : open)
        delete window;
    mRecent.clear();
}

bool CodeWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* window = qobject_cast<CodeEditor*>(watched)) {
        if (event->type() == QEvent::WindowActivate) {
            MakeActive(window);
        } else if (event->type() == QEvent::Close && !MaybeSave(window)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CodeWindows::MakeActive(CodeEditor* window)
{
    mRecent.removeIf([window](const QPointer<CodeEditor>& p) { return !p || p == window; });
    mRecent.prepend(window);
}

} // namespace hostide
