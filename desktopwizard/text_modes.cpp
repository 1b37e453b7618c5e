#include "text_modes.h"

#include "clsWizard.h"
#include "code_limits.h"
#include "desktop.h"
#include "target_host.h"
#include "text_encoding.h"
#include "utf8.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace desktopwizard {

namespace {

codegen::TextEncoding EncodingOf(const QByteArray& bytes)
{
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    const codegen::TextEncoding found = codegen::DetectEncoding(view);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    return found == codegen::TextEncoding::Windows1252 && ascii ? codegen::TextEncoding::Utf8 : found;
}

// Runs the wizard on `edit` until its window has closed.
void RunWizard(TextEdit& edit, std::optional<msgbox::Int16> runCodeForm)
{
    clsWizard::Create();
    if (runCodeForm)
        goWizard->SetRunCodeForm(*runCodeForm);
    goWizard->SetFormLoaded(true);
    QEventLoop loop;
    QObject::connect(&edit, &TextEdit::Ended, &loop, &QEventLoop::quit);
    edit.Open();
    if (edit.GetState() == TextEdit::State::Open)
        loop.exec();
    if (goWizard && goWizard->FormLoaded())
        goWizard->UnloadWindow();
    goWizard.reset();
}

void WriteAll(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

FilterRun::FilterRun(QByteArray input) : mInput(std::move(input)), mEncoding(EncodingOf(mInput))
{
    const codegen::TextEncoding encoding = mEncoding;
    const std::optional<std::string> text =
        codegen::DecodeText(std::string_view(mInput.constData(), std::size_t(mInput.size())), encoding);
    mEdit = std::make_unique<TextEdit>(QString::fromStdString(text.value_or(std::string())),
                                       QStringLiteral("the text"));
    mEdit->SetCheck([encoding](const QString& edited) {
        std::size_t unencodable = 0;
        const std::string utf8 = edited.toStdString();
        if (codegen::EncodeText(utf8, encoding, &unencodable))
            return QString();
        return QStringLiteral("The new code holds \"%1\", which the text's encoding (Windows-1252) cannot hold.")
            .arg(QString::fromStdString(utf8.substr(unencodable, std::max<std::size_t>(1, codegen::Utf8SequenceAt(utf8, unencodable)))));
    });
}

int FilterRun::Status() const
{
    return StatusOf(*mEdit);
}

QByteArray FilterRun::Output() const
{
    if (mEdit->GetState() != TextEdit::State::Finished)
        return mInput;
    const std::optional<std::string> bytes =
        codegen::EncodeText(mEdit->Text().toStdString(), mEncoding);
    // The check at Finish let only an encodable text through.
    return bytes ? QByteArray::fromStdString(*bytes) : mInput;
}

QString FilterRun::ErrorLine() const
{
    if (mEdit->Problem())
        return QStringLiteral("msgbox-wizard: ") + *mEdit->Problem();
    if (!mEdit->Reason().isEmpty())
        return QStringLiteral("msgbox-wizard: ") + mEdit->Reason();
    return QString();
}

int StatusOf(const TextEdit& edit)
{
    if (edit.Problem())
        return kTextBadInput;
    return edit.GetState() == TextEdit::State::Finished ? kTextFinished : kTextClosed;
}

namespace {

// The input of --filter, and whether standard output has been written.
QByteArray gFilterInput;
bool gFilterWritten = false;

} // namespace

std::optional<int> StartFilter()
{
    // All of standard input, up to the limit on what the programs read.
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        gFilterInput.append(buffer, qsizetype(got));
        if (std::size_t(gFilterInput.size()) > codegen::kMaxModuleBytes) {
            // Too much to work on: it goes through unchanged.
            std::fprintf(stderr, "msgbox-wizard: the input is larger than %zu MiB\n", codegen::kMaxModuleBytes >> 20);
            WriteAll(stdout, gFilterInput);
            while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
                std::fwrite(buffer, 1, got, stdout);
            std::fflush(stdout);
            return kTextBadInput;
        }
    }
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtFatalMsg)
            return;
        // The editor replaces the text with what it reads: the input.
        if (!gFilterWritten)
            WriteAll(stdout, gFilterInput);
        std::fprintf(stderr, "msgbox-wizard: %s\n", qPrintable(message.section(u'\n', 0, 0)));
        std::fflush(stderr);
        std::_Exit(kTextBadInput);
    });
    return std::nullopt;
}

int RunFilter(std::optional<msgbox::Int16> runCodeForm)
{
    FilterRun run(gFilterInput);
    if (!run.Edit().Problem())
        RunWizard(run.Edit(), runCodeForm);
    WriteAll(stdout, run.Output());
    gFilterWritten = true;
    if (const QString error = run.ErrorLine(); !error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return run.Status();
}

int RunEditClipboard(TargetHost& target, std::optional<msgbox::Int16> runCodeForm)
{
    TextEdit edit(platform::Desktop().ClipboardText(), QStringLiteral("the clipboard's text"));
    if (const auto problem = edit.Problem()) {
        std::fprintf(stderr, "msgbox-wizard: %s\n", qPrintable(*problem));
        platform::Desktop().MsgBox(
            QStringLiteral("The clipboard's text could not be read as a message box: %1. The clipboard is left as "
                           "it is.")
                .arg(*problem),
            48);
        return kTextBadInput;
    }
    RunWizard(edit, runCodeForm);
    if (edit.GetState() != TextEdit::State::Finished) {
        if (!edit.Reason().isEmpty())
            std::fprintf(stderr, "msgbox-wizard: %s\n", qPrintable(edit.Reason()));
        return kTextClosed;
    }
    // Over the selection the text was copied from, as new code is pasted.
    code_handover::PutOnClipboard(edit.Text());
    code_handover::PasteIntoActiveCodeWindow(&target);
    return kTextFinished;
}

} // namespace desktopwizard
