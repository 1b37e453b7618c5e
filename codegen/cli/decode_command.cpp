#include "decode_command.h"

#include "code_limits.h"
#include "codegen.h"
#include "decoder.h"
#include "program_io.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include <unistd.h>

namespace {

constexpr int kUsageError = 2;

// A word that bash reads as itself without quotes.
bool IsPlainWord(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || std::string_view("._-/+,:@%=").find(c) != std::string_view::npos;
        if (!plain)
            return false;
    }
    return true;
}

// The text quoted so that bash reads it back byte for byte: bare where
// nothing in it is special, in single quotes where it has no control
// characters, otherwise as $'...' with escapes.
std::string ShellQuoted(std::string_view text)
{
    if (IsPlainWord(text))
        return std::string(text);
    bool control = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            control = true;
    }
    std::string out;
    if (!control) {
        out += '\'';
        for (const char c : text) {
            if (c == '\'')
                out += "'\\''";
            else
                out += c;
        }
        out += '\'';
        return out;
    }
    out += "$'";
    for (const char c : text) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\x";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '\'';
    return out;
}

std::string OptionsLine(const codegen::GenerationInputs& in, codegen::TextEncoding encoding)
{
    std::string line;
    auto number = [&](const char* name, int value) {
        line += line.empty() ? "--" : " --";
        line += name;
        line += ' ';
        line += std::to_string(value);
    };
    auto text = [&](const char* name, const std::string& value) {
        line += " --";
        line += name;
        // "--prompt -" would read the prompt from standard input.
        line += value == "-" ? '=' : ' ';
        line += ShellQuoted(value);
    };
    // A kept expression: --name=expression, so that one starting with a
    // hyphen stays a value.
    auto kept = [&](const char* name, const std::string& value) {
        if (value.empty())
            return;
        line += " --";
        line += name;
        line += '=';
        line += ShellQuoted(value);
    };
    number("step", in.step);
    number("use-variables", in.useVariables);
    number("declare-variables", in.declareVariables);
    number("icon", in.icon);
    number("buttons", in.buttonGroup);
    number("default-button", in.defaultButton);
    if (in.systemModal == 1)
        line += " --system-modal";
    kept("extra-style", in.extraStyle);
    if (in.promptExpression.empty())
        text("prompt", in.prompt);
    kept("prompt-expression", in.promptExpression);
    if (!in.title.empty())
        text("title", in.title);
    kept("title-expression", in.titleExpression);
    if (!in.helpFile.empty())
        text("help-file", in.helpFile);
    kept("help-file-expression", in.helpFileExpression);
    if (!in.contextId.empty())
        text("context-id", in.contextId);
    kept("context-expression", in.contextExpression);
    if (in.dialect == codegen::Dialect::LibreOffice)
        line += " --dialect libreoffice";
    // The code is written again in the input's encoding.
    if (encoding == codegen::TextEncoding::Windows1252)
        line += " --encoding windows-1252";
    return line;
}

std::string JsonLine(const codegen::DecodedMessageBox& box)
{
    const codegen::GenerationInputs& in = box.inputs;
    const auto text = [](const std::string& value) {
        return cli::ExactUtf8(QByteArrayView(value.data(), qsizetype(value.size())));
    };
    QJsonObject object{
        {QStringLiteral("step"), in.step},
        {QStringLiteral("use-settings"), in.useSettings},
        {QStringLiteral("use-variables"), in.useVariables},
        {QStringLiteral("declare-variables"), in.declareVariables},
        {QStringLiteral("icon"), in.icon},
        {QStringLiteral("buttons"), in.buttonGroup},
        {QStringLiteral("default-button"), in.defaultButton},
        {QStringLiteral("system-modal"), in.systemModal},
        {QStringLiteral("prompt"), text(in.prompt)},
        {QStringLiteral("title"), text(in.title)},
        {QStringLiteral("help-file"), text(in.helpFile)},
        {QStringLiteral("context-id"), text(in.contextId)},
        {QStringLiteral("call-in-expression"), box.callInExpression},
        {QStringLiteral("reply-block-has-code"), box.replyBlockHasCode},
        {QStringLiteral("dialect"),
         QString::fromUtf8(msgbox::DialectName(in.dialect))},
    };
    // A kept expression stands in place of its text's key.
    for (const auto& [key, expression] :
         {std::pair{"prompt", &in.promptExpression}, std::pair{"title", &in.titleExpression},
          std::pair{"help-file", &in.helpFileExpression}, std::pair{"context-id", &in.contextExpression}}) {
        if (expression->empty())
            continue;
        const QString name = QString::fromLatin1(key);
        object.remove(name);
        object.insert(name == QLatin1String("context-id") ? QStringLiteral("context-expression")
                                                          : name + QStringLiteral("-expression"),
                      text(*expression));
    }
    if (!in.extraStyle.empty())
        object.insert(QStringLiteral("extra-style"), text(in.extraStyle));
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// What code generated from the decoded options would leave out of the
// piece, in words; empty when it keeps all of it.
QString DroppedCode(const codegen::DecodedMessageBox& box)
{
    QStringList dropped;
    if (box.callInExpression)
        dropped << QStringLiteral("the expression or If that holds the MsgBox call (an If's body included)");
    if (box.replyBlockHasCode)
        dropped << QStringLiteral("the statements in the reply block");
    return dropped.join(QStringLiteral(" and "));
}

// The first text that holds a NUL character, which no argument can carry.
const char* TextWithNul(const codegen::GenerationInputs& in)
{
    for (const auto& [name, text] : {std::pair{"prompt", &in.prompt}, std::pair{"title", &in.title},
                                     std::pair{"help file", &in.helpFile}, std::pair{"context ID", &in.contextId}}) {
        if (text->find('\0') != std::string::npos)
            return name;
    }
    return nullptr;
}

} // namespace

DecodeCommand::DecodeCommand(QCommandLineParser& parser)
    : mDecode(QStringLiteral("decode"),
              QStringLiteral("Reads a message box's code text (standard input or --input) and prints, on "
                             "one line, the options that generate it again.")),
      mInput(QStringLiteral("input"),
             QStringLiteral("With --decode: reads the code from this regular file, - for standard input "
                            "(at most %1 MiB).")
                 .arg(codegen::kMaxModuleBytes >> 20),
             QStringLiteral("file")),
      mFormat(QStringLiteral("format"),
              QStringLiteral("With --decode: 'options' (default) or 'json', an object keyed by option name, "
                             "with call-in-expression and reply-block-has-code."),
              QStringLiteral("format"), QStringLiteral("options")),
      mEncoding(QStringLiteral("encoding"),
                QStringLiteral("utf-8 or windows-1252: the code is written in it; with --decode the input is read "
                               "in it (by default as the host IDE reads a module: UTF-8 with or without a byte "
                               "order mark, else Windows-1252)."),
                QStringLiteral("name"))
{
    parser.addOption(mDecode);
    parser.addOption(mInput);
    parser.addOption(mFormat);
    parser.addOption(mEncoding);
}

std::variant<std::optional<codegen::TextEncoding>, QString> DecodeCommand::Encoding(const QCommandLineParser& parser) const
{
    if (!parser.isSet(mEncoding))
        return std::optional<codegen::TextEncoding>();
    const QString value = parser.value(mEncoding);
    if (value.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
        return std::optional(codegen::TextEncoding::Utf8);
    if (value.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0)
        return std::optional(codegen::TextEncoding::Windows1252);
    return QStringLiteral("--encoding: '%1' is neither utf-8 nor windows-1252").arg(value);
}

bool DecodeCommand::Requested(const QCommandLineParser& parser) const
{
    return parser.isSet(mDecode) || parser.isSet(mInput) || parser.isSet(mFormat);
}

std::variant<DecodeCommand::ModuleText, QString> DecodeCommand::ReadModule(const QCommandLineParser& parser,
                                                                             const QString& path) const
{
    const auto given = Encoding(parser);
    if (const QString* error = std::get_if<QString>(&given))
        return *error;
    std::variant<std::string, QString> read = cli::ReadInput(path, codegen::kMaxModuleBytes);
    if (const QString* error = std::get_if<QString>(&read))
        return *error;
    const std::string bytes = std::move(std::get<std::string>(read));
    codegen::TextEncoding encoding = codegen::DetectEncoding(bytes);
    if (const auto& chosen = std::get<std::optional<codegen::TextEncoding>>(given)) {
        // UTF-8 given: with or without its mark, as the bytes have it.
        if (*chosen == codegen::TextEncoding::Windows1252)
            encoding = *chosen;
        else if (encoding == codegen::TextEncoding::Windows1252)
            encoding = codegen::TextEncoding::Utf8;
    }
    std::optional<std::string> decodedText = codegen::DecodeText(bytes, encoding);
    if (!decodedText && encoding == codegen::TextEncoding::Utf8)
        decodedText = codegen::DecodeText(bytes, codegen::TextEncoding::Utf8Bom);
    if (!decodedText)
        return QStringLiteral("%1 is not valid UTF-8; --encoding windows-1252 reads it").arg(cli::InputName(path));
    // Text that ASCII alone holds reads the same in either encoding.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ModuleText{std::move(*decodedText), ascii && !std::get<std::optional<codegen::TextEncoding>>(given)
                                                   ? codegen::TextEncoding::Utf8
                                                   : encoding};
}

int DecodeCommand::Run(const QCommandLineParser& parser, void (*fail)(const QString& message)) const
{
    if (!parser.isSet(mDecode)) {
        fail(QStringLiteral("--input and --format need --decode"));
        return kUsageError;
    }
    const QStringList ours = mDecode.names() + mInput.names() + mFormat.names() + mEncoding.names();
    for (const QString& name : parser.optionNames()) {
        if (!ours.contains(name)) {
            fail(QStringLiteral("--decode cannot be combined with --%1").arg(name));
            return kUsageError;
        }
    }
    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
        return kUsageError;
    }
    const QString format = parser.value(mFormat);
    if (format != QLatin1String("options") && format != QLatin1String("json")) {
        fail(QStringLiteral("--format: '%1' is neither options nor json").arg(format));
        return kUsageError;
    }

    const QString path = parser.isSet(mInput) ? parser.value(mInput) : QStringLiteral("-");
    std::variant<ModuleText, QString> read = ReadModule(parser, path);
    if (const QString* error = std::get_if<QString>(&read)) {
        fail(*error);
        return kUsageError;
    }
    const std::string code = std::move(std::get<ModuleText>(read).text);
    const codegen::TextEncoding written = std::get<ModuleText>(read).encoding;

    const codegen::DecodeResult result = codegen::DecodeCodeText(code);
    if (const auto* error = std::get_if<codegen::DecodeError>(&result)) {
        fail(QStringLiteral("line %1, column %2: %3")
                 .arg(error->where.line)
                 .arg(error->where.column)
                 .arg(QString::fromStdString(error->message)));
        return kUsageError;
    }
    const codegen::DecodedMessageBox& box = std::get<codegen::DecodedMessageBox>(result);
    if (const char* text = TextWithNul(box.inputs)) {
        fail(QStringLiteral("the %1 holds a NUL character, which no option can carry").arg(QLatin1String(text)));
        return kUsageError;
    }
    const std::string line = (format == QLatin1String("json") ? JsonLine(box) : OptionsLine(box.inputs, written)) + '\n';
    if (cli::StandardStreamWasClosed(STDOUT_FILENO)) {
        fail(QStringLiteral("cannot write to standard output: it is closed"));
        return 1;
    }
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
        fail(QStringLiteral("cannot write to standard output"));
        return 1;
    }
    // Exit status 0 all the same: the options are right for the message box;
    // the caller decides whether to write the code again.
    if (const QString dropped = DroppedCode(box); !dropped.isEmpty())
        fail(QStringLiteral("warning: code generated from these options leaves out %1").arg(dropped));
    return 0;
}
