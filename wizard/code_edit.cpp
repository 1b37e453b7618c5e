#include "code_edit.h"

#include "editor.h"
#include "style_extras.h"
#include "text_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace code_edit {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString UnreadableText(const QString& module, int line, const std::string& message)
{
    return QStringLiteral("The code in %1 at line %2 could not be read as a message box: %3. "
                          "The wizard shows your last choices.")
        .arg(module)
        .arg(line)
        .arg(QString::fromStdString(message));
}

// The whole text of `module`, CR LF line breaks.
QString ModuleText(vbide::CodeModule& module)
{
    return module.Lines(1, module.CountOfLines());
}

codegen::CodeRange RangeOf(const vbide::CodeSelection& range)
{
    return {{range.startLine, range.startColumn}, {range.endLine, range.endColumn}};
}

QString SharedText(const codegen::SharedName& shared)
{
    const QString name = QString::fromStdString(shared.name);
    if (shared.elsewhere)
        return QStringLiteral("its variable %1 is not declared in this module, so other modules may use it").arg(name);
    return QStringLiteral("its variable %1 is also used at line %2").arg(name).arg(shared.where.line);
}

qsizetype LeadingBreaks(const QString& text)
{
    qsizetype n = 0;
    while (text.mid(n * 2, 2) == kCrLf)
        ++n;
    return n;
}

qsizetype TrailingBreaks(const QString& text)
{
    qsizetype n = 0;
    while (text.size() >= (n + 1) * 2 && text.mid(text.size() - (n + 1) * 2, 2) == kCrLf)
        ++n;
    return n;
}

// The first line (from 0) of `code` that holds what the generator does not
// write back: a comment, or a statement inside the reply block (a Case with
// code after it, or a line of code between the cases); -1 when none does.
int FirstLineNotKept(const QString& code)
{
    static const QRegularExpression selectLine(QStringLiteral("^\\s*Select\\s+Case\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression caseLine(QStringLiteral("^\\s*(Case\\b[^:]*:?|End\\s+Select)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression remLine(QStringLiteral("^\\s*Rem\\b"), QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = code.split(kCrLf);
    bool inReply = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        bool inString = false;
        for (QChar c : line) {
            if (c == u'"')
                inString = !inString;
            else if (c == u'\'' && !inString)
                return int(n);
        }
        if (remLine.match(line).hasMatch())
            return int(n);
        if (inReply && !line.trimmed().isEmpty() && !caseLine.match(line).hasMatch())
            return int(n);
        if (selectLine.match(line).hasMatch())
            inReply = true;
    }
    return -1;
}

} // namespace

QString ModuleNameOfCaption(const QString& caption)
{
    const QString suffix = QStringLiteral(" (Code)");
    return caption.endsWith(suffix) ? caption.chopped(suffix.size()) : caption;
}

QString PlaceText(const CodeEdit& edit)
{
    // A range that ends at the start of a line does not take that line.
    const qint32 last = edit.range.endColumn == 1 && edit.range.endLine > edit.range.startLine
        ? edit.range.endLine - 1 : edit.range.endLine;
    if (last == edit.range.startLine)
        return QStringLiteral("%1, line %2").arg(edit.moduleName).arg(edit.range.startLine);
    return QStringLiteral("%1, lines %2 to %3").arg(edit.moduleName).arg(edit.range.startLine).arg(last);
}

ReadResult ReadActiveCode(vbide::Application* app)
{
    if (!app)
        return Nothing{};
    CodeEdit edit;
    std::string moduleText;
    try {
        edit.pane = app->ActiveCodePane();
        if (!edit.pane)
            return Nothing{};
        const vbide::CodeSelection selection = vbide::SelectionOf(*edit.pane);
        vbide::CodeModule* module = edit.pane->CodeModule();
        edit.moduleName = ModuleNameOfCaption(edit.pane->Window()->Caption());
        if (!module)
            return Nothing{};
        moduleText = ModuleText(*module).toStdString();
        if (selection.Empty()) {
            const auto found = codegen::FindMessageBoxAt(moduleText, {selection.startLine, selection.startColumn});
            if (const auto* error = std::get_if<codegen::DecodeError>(&found)) {
                // A cursor away from any MsgBox call (on a comment or a text
                // that names it, say) simply opens the wizard.
                if (error->noMsgBox)
                    return Nothing{};
                return code_edit::Problem{UnreadableText(edit.moduleName, error->where.line, error->message)};
            }
            const auto& range = std::get<codegen::CodeRange>(found);
            edit.range = {range.start.line, range.start.column, range.end.line, range.end.column};
        } else {
            edit.range = selection;
        }
        edit.original = vbide::TextOfRange(*module, edit.range);
    } catch (const vbide::Error& error) {
        return code_edit::Problem{QStringLiteral("The code at the cursor could not be read: %1 "
                                                 "The wizard shows your last choices.")
                                      .arg(error.Description())};
    }
    if (edit.original.trimmed().isEmpty())
        return Nothing{};

    const std::string original = edit.original.toStdString();
    // The module's constants are read through (a title from Const TITLE).
    const auto decoded = codegen::DecodeCodeText(moduleText, RangeOf(edit.range));
    if (const auto* error = std::get_if<codegen::DecodeError>(&decoded)) {
        // A selection without a MsgBox call is no message box to edit.
        if (error->noMsgBox)
            return Nothing{};
        return code_edit::Problem{UnreadableText(edit.moduleName, edit.range.startLine + error->where.line - 1, error->message)};
    }
    Found found{edit, std::get<codegen::DecodedMessageBox>(decoded), QString()};
    // A box at the cursor whose code holds more than the generator writes is
    // rewritten in place at Finish, keeping that code.
    const bool moreThanGenerated =
        found.box.callInExpression || found.box.replyBlockHasCode || FirstLineNotKept(edit.original) >= 0;
    if (edit.pane && moreThanGenerated && vbide::SelectionOf(*edit.pane).Empty()) {
        found.edit.inPlace = true;
        found.edit.cursorLine = vbide::SelectionOf(*edit.pane).startLine;
        return found;
    }
    // New code in its place would change more than the message box: the
    // code is left as it is.
    if (found.box.callInExpression) {
        found.leftAsIs = QStringLiteral("its MsgBox call stands inside a larger statement (an expression, an If or "
                                        "a Select Case), which new code would not keep");
    } else if (const int line = FirstLineNotKept(edit.original); line >= 0 || found.box.replyBlockHasCode) {
        found.leftAsIs = QStringLiteral("it has comments or statements of its own at line %1, which new code would "
                                        "not keep")
                             .arg(edit.range.startLine + std::max(line, 0));
    } else if (const auto shared = codegen::FindSharedName(moduleText, RangeOf(edit.range), original)) {
        found.leftAsIs = SharedText(*shared);
    }
    found.edit.replace = found.leftAsIs.isEmpty();
    return found;
}

QString FitReplacement(const QString& generated, const QString& original)
{
    QString core = generated.mid(LeadingBreaks(generated) * 2);
    core.chop(TrailingBreaks(core) * 2);
    // The first line starts where the original's did: its own indent gives
    // way to the original's (none when the selection began after the indent).
    const QString rest = original.mid(LeadingBreaks(original) * 2);
    qsizetype indent = 0;
    while (indent < rest.size() && (rest[indent] == u' ' || rest[indent] == u'\t'))
        ++indent;
    qsizetype own = 0;
    while (own < core.size() && (core[own] == u' ' || core[own] == u'\t'))
        ++own;
    core = rest.left(indent) + core.mid(own);
    return kCrLf.repeated(LeadingBreaks(original)) + core + kCrLf.repeated(TrailingBreaks(original));
}

msgbox::Int16 StepNeeded(const codegen::GenerationInputs& in)
{
    if (!in.title.empty() || !in.helpFile.empty() || in.systemModal == 1 || !in.titleExpression.empty()
        || !in.helpFileExpression.empty())
        return 3;
    if (in.buttonGroup != msgbox::kOKOnly)
        return 2;
    return 1;
}

bool Unchanged(const CodeEdit& edit)
{
    if (!edit.pane)
        return false;
    vbide::CodeModule* module = edit.pane->CodeModule();
    return module && vbide::TextOfRange(*module, edit.range) == edit.original;
}

QString SharedVariable(const CodeEdit& edit, const QString& replacement)
{
    vbide::CodeModule* module = edit.pane ? edit.pane->CodeModule() : nullptr;
    if (!module)
        return QStringLiteral("the module can no longer be read");
    const auto shared = codegen::FindSharedName(ModuleText(*module).toStdString(), RangeOf(edit.range),
                                                replacement.toStdString());
    return shared ? SharedText(*shared) : QString();
}

std::variant<InPlaceCode, QString> RewriteInPlace(const CodeEdit& edit, const codegen::GenerationInputs& inputs)
{
    vbide::CodeModule* module = edit.pane ? edit.pane->CodeModule() : nullptr;
    if (!module)
        return QStringLiteral("the module can no longer be read");
    const std::string text = ModuleText(*module).toStdString();
    const auto result = codegen::EditMessageBox(text, edit.cursorLine, inputs);
    if (const auto* error = std::get_if<codegen::DecodeError>(&result))
        return QStringLiteral("at line %1, %2").arg(error->where.line).arg(QString::fromStdString(error->message));
    const codegen::EditedModule& edited = std::get<codegen::EditedModule>(result);
    // The range is whole lines, and only it changes: the new module without
    // what stands before and after it.
    auto offsetOfLine = [&](int line) {
        std::size_t at = 0;
        for (int n = 1; n < line && at != std::string::npos; ++n) {
            at = text.find("\r\n", at);
            at = at == std::string::npos ? at : at + 2;
        }
        return at == std::string::npos ? text.size() : at;
    };
    const std::size_t begin = offsetOfLine(edit.range.startLine);
    const std::size_t end = edit.range.endColumn == 1 ? offsetOfLine(edit.range.endLine) : text.size();
    if (begin > end || edited.module.size() < begin + (text.size() - end))
        return QStringLiteral("the module changed while it was read");
    InPlaceCode out;
    out.code = QString::fromStdString(edited.module.substr(begin, edited.module.size() - begin - (text.size() - end)));
    for (const std::string& reply : edited.unreachableReplies)
        out.unreachableReplies << QString::fromStdString(reply);
    return out;
}

void KeepVariableNames(const codegen::GenerationInputs& from, codegen::GenerationInputs& to)
{
    to.promptVariable = from.promptVariable;
    to.titleVariable = from.titleVariable;
    to.helpFileVariable = from.helpFileVariable;
    to.contextVariable = from.contextVariable;
    to.replyVariable = from.replyVariable;
}

void KeepExpressions(const codegen::GenerationInputs& from, codegen::GenerationInputs& to)
{
    const auto keep = [](const std::string& expression, const std::string& text, std::string& kept) {
        kept = text.empty() ? expression : std::string();
    };
    keep(from.promptExpression, to.prompt, to.promptExpression);
    keep(from.titleExpression, to.title, to.titleExpression);
    keep(from.helpFileExpression, to.helpFile, to.helpFileExpression);
    keep(from.contextExpression, msgbox::TrimSpaces(to.contextId).empty() ? std::string() : to.contextId,
         to.contextExpression);
    to.extraStyle = msgbox::ExtraStyleConflict(from.extraStyle, to.buttonGroup, to.defaultButton, to.systemModal == 1)
                            .empty()
                        ? from.extraStyle
                        : std::string();
}

} // namespace code_edit
