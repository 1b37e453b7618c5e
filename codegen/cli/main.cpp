// msgbox-codegen: writes the Visual Basic (or LibreOffice Basic) code text of
// one message box to standard output, for editors and scripts. Every input of the generator is
// an option; the output is the code text byte for byte, CR LF line ends.

#include "code_limits.h"
#include "codegen.h"
#include "decode_command.h"
#include "editor.h"
#include "msgbox_model.h"
#include "style_extras.h"
#include "text_encoding.h"
#include "program_io.h"
#include "text_rules.h"
#include "tolva_version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kUsageError = 2;

bool IsLoneSurrogate(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

// Whether the text holds bytes of an argument that were not valid UTF-8.
bool HasUndecodedBytes(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsLoneSurrogate(text, i))
            return true;
    }
    return false;
}

// The text with every character that could break the line or steer a
// terminal written as an escape: \r, \n, \t, \xNN for the other ASCII
// controls and for bytes that were not valid UTF-8, \uNNNN for the C1
// controls and the Unicode line and paragraph separators. A backslash is
// doubled so that an escape cannot be confused with the same characters typed.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (IsLoneSurrogate(text, i)) {
            if (u >= 0xdc80 && u <= 0xdcff)
                out += QStringLiteral("\\x%1").arg(int(u & 0xff), 2, 16, QChar(u'0'));
            else
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
            continue;
        }
        switch (u) {
        case u'\\': out += QStringLiteral("\\\\"); continue;
        case u'\r': out += QStringLiteral("\\r"); continue;
        case u'\n': out += QStringLiteral("\\n"); continue;
        case u'\t': out += QStringLiteral("\\t"); continue;
        default: break;
        }
        if (u < 0x20 || u == 0x7f)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'));
        else if ((u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

// A usage error on one line of standard error, whatever the values it quotes.
void Fail(const QString& message)
{
    std::fprintf(stderr, "msgbox-codegen: %s\n", qUtf8Printable(Escaped(message)));
}

bool IsAsciiDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A 16-bit signed integer in decimal: plain spaces around it, an optional
// sign, then ASCII digits (leading zeros allowed).
std::optional<short> ParseInt16(const QString& value)
{
    QStringView digits = msgbox::TrimSpaces<QStringView>(value);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.sliced(1);
    }
    if (digits.isEmpty() || !IsAsciiDigits(digits))
        return std::nullopt;
    int magnitude = 0;
    for (const QChar c : digits) {
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > 32768)
            return std::nullopt;
    }
    const int number = negative ? -magnitude : magnitude;
    if (number > 32767)
        return std::nullopt;
    return static_cast<short>(number);
}

// A mistake on the command line: one line on standard error, exit status 2.
struct UsageError {
    QString message;
};

struct NumberOption {
    QCommandLineOption option;
    codegen::Int16 codegen::GenerationInputs::*field;
    // Names that stand for values, and the values the model knows; an option
    // without a table takes any number.
    std::span<const msgbox::NamedValue> names = {};
    bool (*inTable)(codegen::Int16) = nullptr;
    const char* tableText = nullptr; // what the table holds, for messages
};

struct TextOption {
    QCommandLineOption option;
    std::string codegen::GenerationInputs::*field;
};

// The names of a table joined by ", ", each with its number: "ok 0, ...".
QString NamesText(std::span<const msgbox::NamedValue> names)
{
    QStringList parts;
    for (const msgbox::NamedValue& entry : names)
        parts << QStringLiteral("%1 %2").arg(QString::fromLatin1(entry.name.data(),
                                                                  qsizetype(entry.name.size())))
                                         .arg(entry.value);
    return parts.join(QStringLiteral(", "));
}

// A switch that also takes a value: "--system-modal" last or before another
// option stands for "--system-modal=1"; before anything else (the program
// takes no arguments of its own) it takes that as its value, as before. A
// negative number is a value, not an option. Values of the other options are
// passed over, so that a text such as "--prompt --system-modal" stays a text,
// and so is everything after "--".
QStringList ExpandSwitch(const QStringList& arguments, const QString& switchName,
                         const QStringList& namesWithValue)
{
    const QString bare = QStringLiteral("--") + switchName;
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        out << argument;
        if (i == 0)
            continue; // the program
        if (argument == QStringLiteral("--")) {
            out << arguments.sliced(i + 1);
            break;
        }
        if (argument == bare) {
            const bool valueFollows = i + 1 < arguments.size()
                && (!arguments[i + 1].startsWith(u'-') || ParseInt16(arguments[i + 1]));
            if (valueFollows)
                out.back() += u'=' + arguments[++i];
            else
                out.back() += QStringLiteral("=1");
            continue;
        }
        if (argument.startsWith(QStringLiteral("--")) && !argument.contains(u'=')
            && namesWithValue.contains(argument.sliced(2)) && i + 1 < arguments.size()) {
            out << arguments[++i];
        }
    }
    return out;
}

// Whether the prompt is to be read from standard input: the last --prompt
// was given as two arguments, "--prompt" and "-". "--prompt=-" is the text
// "-", so that every prompt can be given as an argument. `arguments` are
// those that the parser reads, after ExpandSwitch.
bool PromptFromStandardInput(const QStringList& arguments, const QStringList& namesWithValue)
{
    bool fromInput = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        if (argument == QStringLiteral("--prompt") && i + 1 < arguments.size()) {
            fromInput = arguments[++i] == QStringLiteral("-");
        } else if (argument.startsWith(QStringLiteral("--prompt="))) {
            fromInput = false;
        } else if (argument.startsWith(QStringLiteral("--")) && !argument.contains(u'=')
                   && namesWithValue.contains(argument.sliced(2))) {
            ++i; // a value, whatever it looks like
        }
    }
    return fromInput;
}

// The prompt read from a file, or from standard input for "-": UTF-8 text
// (a leading byte order mark dropped), whose LF and CR LF line ends become
// the prompt's CR LF line breaks. The file's last line end, if it has one,
// ends the text and is not a break; a lone CR stays a CR. A file that cannot
// be read or is not text is a usage error.
std::variant<QString, UsageError> ReadPromptFile(const QString& path, const QString& optionName)
{
    // More than a message box can show by far; a bound that keeps a device
    // such as /dev/zero on standard input from filling the memory.
    constexpr std::size_t kMaxBytes = 1 << 20;
    const QString source = cli::InputName(path);
    const std::variant<std::string, QString> read = cli::ReadInput(path, kMaxBytes);
    if (const QString* error = std::get_if<QString>(&read))
        return UsageError{QStringLiteral("%1: %2").arg(optionName, *error)};
    const std::string& data = std::get<std::string>(read);
    // Stateless: a sequence cut short at the end is an error, not a wait for more.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(data.data(), qsizetype(data.size())));
    if (decoder.hasError())
        return UsageError{QStringLiteral("%1: %2 is not valid UTF-8").arg(optionName, source)};
    // A NUL has no place in source text; a file with one is not a prompt.
    if (text.contains(QChar(u'\0')))
        return UsageError{QStringLiteral("%1: %2 holds a NUL character").arg(optionName, source)};
    if (text.endsWith(u'\n')) {
        text.chop(1);
        if (text.endsWith(u'\r'))
            text.chop(1);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

// ---------------------------------------------------------------- the options

using codegen::GenerationInputs;

const QString kDescription = QStringLiteral(
    "Writes the Visual Basic source text that shows a message box: optional\n"
    "declarations and assignments, the MsgBox statement or call, and a\n"
    "Select Case block over the reply. Lines end in CR LF.\n"
    "--dialect libreoffice writes it for LibreOffice Basic without VBA support.\n"
    "Numbers are 16-bit signed integers; flags count as on only when 1.\n"
    "Icons and button groups are numbers or names in any case; a value\n"
    "outside the tables is refused unless --raw-values is given.\n"
    "Texts are taken as given; a CR LF in the prompt is a line break.\n"
    "A prompt read with --prompt-file or --prompt - (standard input) is\n"
    "UTF-8; its LF and CR LF line ends are line breaks, but for a last one\n"
    "at its end. --prompt=- is a prompt of one hyphen.\n"
    "Exit status: 0 done, 1 the code could not be written, 2 usage error.");

// A number option that takes any number; its default is the generator's.
NumberOption Number(const char* name, const char* description, codegen::Int16 GenerationInputs::*field)
{
    const GenerationInputs defaults;
    return NumberOption{QCommandLineOption(QString::fromLatin1(name),
                                           QStringLiteral("%1 (default %2).")
                                               .arg(QString::fromLatin1(description))
                                               .arg(defaults.*field),
                                           QStringLiteral("n"), QString::number(defaults.*field)),
                        field};
}

// A number option whose values the model's tables know, perhaps by name
// (listed in its description), perhaps under a second option name.
NumberOption Named(NumberOption option, std::span<const msgbox::NamedValue> names,
                   bool (*inTable)(codegen::Int16), const char* tableText, const char* alias = nullptr)
{
    QStringList optionNames = option.option.names();
    if (alias)
        optionNames << QString::fromLatin1(alias);
    QString description = option.option.description();
    if (!names.empty())
        description.insert(description.indexOf(QStringLiteral(" (default")), QStringLiteral(": ") + NamesText(names));
    option.option = QCommandLineOption(optionNames, description,
                                       names.empty() ? option.option.valueName() : QStringLiteral("name|n"),
                                       option.option.defaultValues().constFirst());
    option.names = names;
    option.inTable = inTable;
    option.tableText = tableText;
    return option;
}

TextOption Text(const char* name, const char* description, std::string GenerationInputs::*field)
{
    return TextOption{QCommandLineOption(QString::fromLatin1(name),
                                         QStringLiteral("%1 (default empty).").arg(QString::fromLatin1(description)),
                                         QStringLiteral("text")),
                      field};
}

// Each of these adds its option(s) to the parser and gives them back, so
// that the parser lists them in the order the table below names them.
QCommandLineOption Added(QCommandLineParser& parser, QCommandLineOption option)
{
    parser.addOption(option);
    return option;
}

TextOption Added(QCommandLineParser& parser, TextOption option)
{
    parser.addOption(option.option);
    return option;
}

std::vector<NumberOption> Added(QCommandLineParser& parser, std::vector<NumberOption> options)
{
    for (const NumberOption& option : options)
        parser.addOption(option.option);
    return options;
}

// Every option of the generator, in the order --help lists them.
struct Options {
    QCommandLineOption help;
    QCommandLineOption version;
    std::vector<NumberOption> numbers;
    TextOption prompt;
    TextOption title;
    TextOption helpFile;
    TextOption contextId;
    QCommandLineOption promptFile;
    QCommandLineOption rawValues;
    QCommandLineOption dialect;
    QCommandLineOption edit;
    QCommandLineOption line;
    // Values kept as written: expressions that stand in place of the texts,
    // and extra style terms.
    TextOption promptExpression;
    TextOption titleExpression;
    TextOption helpFileExpression;
    TextOption contextExpression;
    TextOption extraStyle;

    std::array<const TextOption*, 9> Texts() const
    {
        return {&prompt, &title, &helpFile, &contextId, &promptExpression, &titleExpression, &helpFileExpression,
                &contextExpression, &extraStyle};
    }
    // Each expression option with the option of the text it stands for.
    std::array<std::pair<const TextOption*, const TextOption*>, 4> Expressions() const
    {
        return {{{&promptExpression, &prompt}, {&titleExpression, &title}, {&helpFileExpression, &helpFile},
                 {&contextExpression, &contextId}}};
    }

    // The names, each of them, of the options that take a value.
    QStringList NamesWithValue() const
    {
        QStringList names = promptFile.names() + line.names() + dialect.names();
        for (const NumberOption& n : numbers)
            names << n.option.names();
        for (const TextOption* t : Texts())
            names << t->option.names();
        return names;
    }
};

// The options, added to `parser` in their order.
Options AddOptions(QCommandLineParser& parser)
{
    // The members are initialised, and so added, from first to last.
    return Options{
        .help = Added(parser, QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                                 QStringLiteral("Describes the options and exits."))),
        .version = parser.addVersionOption(),
        .numbers = Added(parser, std::vector<NumberOption>{
            Number("step", "Wizard step at which Finish is clicked, 1 to 3", &GenerationInputs::step),
            Number("use-settings", "1: the choices of later steps count at an earlier step",
                   &GenerationInputs::useSettings),
            Number("use-variables", "1: the texts are first assigned to variables", &GenerationInputs::useVariables),
            Number("declare-variables", "1: declaration lines are written", &GenerationInputs::declareVariables),
            Named(Number("icon", "Icon", &GenerationInputs::icon), msgbox::IconNames(), msgbox::IsIcon, "an icon"),
            Named(Number("buttons", "Button group", &GenerationInputs::buttonGroup), msgbox::ButtonGroupNames(),
                  msgbox::IsButtonGroup, "a button group"),
            Named(Number("default-button", "Default button: its place 1, 2 or 3, or its value 0, 256 or 512",
                         &GenerationInputs::defaultButton),
                  {}, msgbox::IsDefaultButton, "a default button (1, 2, 3, 0, 256, 512)", "default"),
            Named(Number("system-modal", "1: the box is system modal; --system-modal alone stands for 1",
                         &GenerationInputs::systemModal),
                  {}, [](codegen::Int16 value) { return value == 0 || value == 1; }, "0 or 1"),
        }),
        .prompt = Added(parser, Text("prompt", "Prompt of the box", &GenerationInputs::prompt)),
        .title = Added(parser, Text("title", "Title of the box", &GenerationInputs::title)),
        .helpFile = Added(parser, Text("help-file", "Help file", &GenerationInputs::helpFile)),
        .contextId = Added(parser, Text("context-id", "Help context number, digits only, used only with a help file",
                                        &GenerationInputs::contextId)),
        .promptFile = Added(parser, QCommandLineOption(
                                        QStringLiteral("prompt-file"),
                                        QStringLiteral("Reads the prompt from a UTF-8 file, - for standard input."),
                                        QStringLiteral("file"))),
        .rawValues = Added(parser, QCommandLineOption(
                                       QStringLiteral("raw-values"),
                                       QStringLiteral("Takes icon, button group, default button and system-modal "
                                                      "numbers outside the tables as they are."))),
        .dialect = Added(parser, QCommandLineOption(
                                     QStringLiteral("dialect"),
                                     QStringLiteral("The form of Basic the code is written in: 'vb' (default) for "
                                                    "Visual Basic, VBA and VBScript, with the vb... constants; "
                                                    "'libreoffice' for LibreOffice Basic without VBA support, with "
                                                    "the MB_... and ID... constants and Chr(13) & Chr(10) line "
                                                    "breaks, and without a help file, which its MsgBox ignores. "
                                                    "With --edit, code that names constants keeps its own form."),
                                     QStringLiteral("vb|libreoffice"), QStringLiteral("vb"))),
        .edit = Added(parser, QCommandLineOption(
                                  QStringLiteral("edit"),
                                  QStringLiteral("Rewrites the message box at --line of the module --input with the "
                                                 "options given (the others as the code has them) and prints the "
                                                 "whole module; the rest of it is kept byte for byte."))),
        .line = Added(parser, QCommandLineOption(QStringLiteral("line"),
                                                 QStringLiteral("With --edit: a line of the MsgBox call, from 1."),
                                                 QStringLiteral("n"))),
        .promptExpression = Added(parser, Text("prompt-expression",
                                               "A Visual Basic expression written in place of the prompt, as "
                                               "given (Err.Description): one expression on one line",
                                               &GenerationInputs::promptExpression)),
        .titleExpression = Added(parser, Text("title-expression", "An expression written in place of the title "
                                                                  "(App.Title)",
                                              &GenerationInputs::titleExpression)),
        .helpFileExpression = Added(parser, Text("help-file-expression",
                                                 "An expression written in place of the help file (App.HelpFile)",
                                                 &GenerationInputs::helpFileExpression)),
        .contextExpression = Added(parser, Text("context-expression",
                                                "An expression written in place of the context number, used only "
                                                "with a help file",
                                                &GenerationInputs::contextExpression)),
        .extraStyle = Added(parser, Text("extra-style",
                                         "Style terms beyond the choices, joined by +, written last: "
                                         "vbMsgBoxHelpButton, vbMsgBoxSetForeground, vbMsgBoxRight, "
                                         "vbMsgBoxRtlReading, vbApplicationModal, vbDefaultButton4",
                                         &GenerationInputs::extraStyle)),
    };
}

// ---------------------------------------------------------------- parse: the generator's inputs

// A value with bytes that are not UTF-8 would reach the code text with
// replacement characters in their place: refused, in every repeat.
std::optional<UsageError> UndecodedValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    for (const QString& value : parser.values(option)) {
        if (HasUndecodedBytes(value))
            return UsageError{QStringLiteral("--%1: '%2' is not valid UTF-8").arg(option.names().constFirst(), value)};
    }
    return std::nullopt;
}

std::optional<UsageError> UndecodedValue(const QCommandLineParser& parser, const Options& options)
{
    for (const TextOption* t : options.Texts()) {
        if (auto error = UndecodedValue(parser, t->option))
            return error;
    }
    for (const NumberOption& n : options.numbers) {
        if (auto error = UndecodedValue(parser, n.option))
            return error;
    }
    if (auto error = UndecodedValue(parser, options.dialect))
        return error;
    return UndecodedValue(parser, options.promptFile);
}

// --dialect's value, or a usage error.
std::variant<codegen::Dialect, UsageError> DialectValue(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    const QString value = parser.value(option);
    if (const std::optional<codegen::Dialect> dialect = msgbox::DialectOfName(value.toStdString()))
        return *dialect;
    return UsageError{QStringLiteral("--dialect: '%1' is neither vb nor libreoffice").arg(value)};
}

// The value of a number option: a name of its table or a 16-bit number.
std::variant<short, UsageError> NumberValue(const QCommandLineParser& parser, const NumberOption& n)
{
    const QString name = QStringLiteral("--") + n.option.names().constFirst();
    const QString value = parser.value(n.option);
    std::optional<short> parsed = msgbox::ValueOfName(n.names, value.toStdString());
    if (!parsed)
        parsed = ParseInt16(value);
    if (parsed)
        return *parsed;
    if (!n.names.empty())
        return UsageError{QStringLiteral("%1: '%2' is neither a name (%3) nor a 16-bit signed integer")
                              .arg(name, value, NamesText(n.names))};
    return UsageError{QStringLiteral("%1: '%2' is not a 16-bit signed integer").arg(name, value)};
}

// A value that the tables do not hold would leave its constant out of the
// code silently; only --raw-values lets it through.
std::optional<UsageError> OutsideTables(const Options& options, const GenerationInputs& inputs)
{
    for (const NumberOption& n : options.numbers) {
        if (!n.inTable || n.inTable(inputs.*n.field))
            continue;
        QString table = QString::fromLatin1(n.tableText);
        if (!n.names.empty())
            table += QStringLiteral(" (%1)").arg(NamesText(n.names));
        return UsageError{QStringLiteral("--%1: %2 is not %3; --raw-values takes it as it is")
                              .arg(n.option.names().constFirst())
                              .arg(inputs.*n.field)
                              .arg(table)};
    }
    // The generator writes the default button only where the group has a
    // button at its place: past the last one it would be left out.
    const int place = msgbox::DefaultButtonPlace(inputs.defaultButton);
    const int count = msgbox::ButtonCount(inputs.buttonGroup);
    if (count > 0 && place > count) {
        const auto& names = msgbox::ButtonGroupNames();
        const auto group = std::find_if(names.begin(), names.end(), [&](const msgbox::NamedValue& entry) {
            return entry.value == inputs.buttonGroup;
        });
        return UsageError{
            QStringLiteral("--default-button: button %1 is past the last button of the group %2 (%3 button%4)")
                .arg(place)
                .arg(QString::fromLatin1(group->name.data(), qsizetype(group->name.size())))
                .arg(count)
                .arg(count == 1 ? QString() : QStringLiteral("s"))};
    }
    return std::nullopt;
}

// The generator's inputs from the parsed command line, or the first mistake
// in it. `promptFromInput`: --prompt - asks for the prompt on standard
// input, which is read last, once every argument has been found right.
// With `base`, the options not given keep its values.
std::variant<GenerationInputs, UsageError> ParseInputs(const QCommandLineParser& parser, const Options& options,
                                                       bool promptFromInput, const GenerationInputs* base = nullptr)
{
    if (!parser.positionalArguments().isEmpty())
        return UsageError{
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst())};
    if (auto error = UndecodedValue(parser, options))
        return *error;

    GenerationInputs inputs = base ? *base : GenerationInputs{};
    for (const NumberOption& n : options.numbers) {
        if (base && !parser.isSet(n.option))
            continue;
        const std::variant<short, UsageError> value = NumberValue(parser, n);
        if (const auto* error = std::get_if<UsageError>(&value))
            return *error;
        inputs.*n.field = std::get<short>(value);
    }
    // A default button of 1, 2 or 3 is a place in the group; those numbers
    // are no default button values of their own.
    if (const std::optional<short> value = msgbox::DefaultButtonOfPlace(inputs.defaultButton))
        inputs.defaultButton = *value;
    // An edit that gives fewer buttons and no default button: the first one,
    // where the code's default would be past the last.
    const auto defaultOption = std::find_if(options.numbers.begin(), options.numbers.end(), [](const NumberOption& n) {
        return n.field == &GenerationInputs::defaultButton;
    });
    if (base && !parser.isSet(defaultOption->option) && msgbox::ButtonCount(inputs.buttonGroup) > 0
        && msgbox::DefaultButtonPlace(inputs.defaultButton) > msgbox::ButtonCount(inputs.buttonGroup))
        inputs.defaultButton = msgbox::kDefaultButton1;
    if (!parser.isSet(options.rawValues)) {
        if (auto error = OutsideTables(options, inputs))
            return *error;
    }
    if (inputs.step < 1 || inputs.step > 3)
        return UsageError{QStringLiteral("--step: %1 is outside 1 to 3").arg(inputs.step)};
    if (!base || parser.isSet(options.dialect)) {
        const auto dialect = DialectValue(parser, options.dialect);
        if (const auto* error = std::get_if<UsageError>(&dialect))
            return *error;
        inputs.dialect = std::get<codegen::Dialect>(dialect);
    }

    for (const TextOption* t : options.Texts()) {
        if (!base || parser.isSet(t->option))
            inputs.*t->field = parser.value(t->option).toStdString();
    }
    // The context number is written into the source as a bare number, so only
    // ASCII digits may stand there, as in the wizard's box. The generator drops
    // plain spaces around it; any other blank would land in the source.
    const QString contextId = QString::fromStdString(inputs.contextId);
    if (!IsAsciiDigits(msgbox::TrimSpaces<QStringView>(contextId)))
        return UsageError{QStringLiteral("--context-id: '%1' is not a number of digits only").arg(contextId)};

    const bool fromFile = parser.isSet(options.promptFile);
    if (fromFile && parser.isSet(options.prompt.option))
        return UsageError{QStringLiteral("--prompt and --prompt-file cannot be given together")};
    // In an edit, a text given takes the place of the code's kept
    // expression, and an expression given that of its text.
    for (const auto& [expression, text] : options.Expressions()) {
        if (!base)
            break;
        const bool textGiven = parser.isSet(text->option) || (text == &options.prompt && (fromFile || promptFromInput));
        if (textGiven && !parser.isSet(expression->option))
            (inputs.*expression->field).clear();
        else if (parser.isSet(expression->option) && !textGiven)
            (inputs.*text->field).clear();
    }
    // An expression is written into the code as it is: one expression on
    // one line, never a statement.
    for (const auto& [expression, text] : options.Expressions()) {
        const QString name = expression->option.names().constFirst();
        const std::string& value = inputs.*expression->field;
        if (const std::string_view problem = codegen::ExpressionProblem(value); !problem.empty())
            return UsageError{QStringLiteral("--%1: %2").arg(name, QString::fromUtf8(problem.data(), qsizetype(problem.size())))};
        const bool textGiven = parser.isSet(text->option) || (text == &options.prompt && (fromFile || promptFromInput));
        if (!value.empty() && textGiven)
            return UsageError{QStringLiteral("--%1 and --%2 cannot be given together")
                                  .arg(text->option.names().constFirst(), name)};
    }
    // LibreOffice's MsgBox takes a help file and context number and does
    // nothing with them; its form leaves them out, so one given is refused
    // rather than dropped without a word.
    if (inputs.dialect == codegen::Dialect::LibreOffice) {
        for (const TextOption* t : {&options.helpFile, &options.helpFileExpression, &options.contextId,
                                    &options.contextExpression}) {
            if (parser.isSet(t->option) && !(inputs.*t->field).empty())
                return UsageError{QStringLiteral("--%1: LibreOffice Basic's MsgBox ignores a help file and its "
                                                 "context number; its form leaves them out")
                                      .arg(t->option.names().constFirst())};
        }
    }
    inputs.extraStyle = std::string(msgbox::TrimSpaces(std::string_view(inputs.extraStyle)));
    if (inputs.dialect == codegen::Dialect::LibreOffice && parser.isSet(options.extraStyle.option)) {
        if (const std::string_view term = msgbox::TermUndefinedInLibreOffice(inputs.extraStyle); !term.empty())
            return UsageError{QStringLiteral("--extra-style: %1 is Empty in LibreOffice Basic without VBA support, so "
                                             "it would add nothing to the style")
                                  .arg(QString::fromUtf8(term.data(), qsizetype(term.size())))};
    }
    if (!inputs.extraStyle.empty()) {
        const std::string conflict = msgbox::ExtraStyleConflict(
            inputs.extraStyle, inputs.buttonGroup, inputs.defaultButton,
            inputs.systemModal == 1);
        if (!conflict.empty())
            return UsageError{QStringLiteral("--extra-style: %1").arg(QString::fromStdString(conflict))};
    }
    if (fromFile || promptFromInput) {
        const std::variant<QString, UsageError> prompt =
            ReadPromptFile(fromFile ? parser.value(options.promptFile) : QStringLiteral("-"),
                           fromFile ? QStringLiteral("--prompt-file") : QStringLiteral("--prompt"));
        if (const auto* error = std::get_if<UsageError>(&prompt))
            return *error;
        inputs.prompt = std::get<QString>(prompt).toStdString();
    }
    return inputs;
}

// ---------------------------------------------------------------- emit

// Writes the code text to standard output: exit status 0, or 1 when it
// cannot be written.
int Emit(const GenerationInputs& inputs, codegen::TextEncoding encoding)
{
    std::size_t unencodable = 0;
    const std::optional<std::string> encoded = codegen::EncodeText(codegen::BuildCodeText(inputs), encoding, &unencodable);
    if (!encoded) {
        Fail(QStringLiteral("--encoding: the code text holds a character that Windows-1252 cannot hold"));
        return kUsageError;
    }
    const std::string& code = *encoded;
    if (cli::StandardStreamWasClosed(STDOUT_FILENO)) {
        Fail(QStringLiteral("cannot write to standard output: it is closed"));
        return 1;
    }
    const std::size_t written = std::fwrite(code.data(), 1, code.size(), stdout);
    if (written != code.size() || std::fflush(stdout) != 0) {
        Fail(QStringLiteral("cannot write to standard output"));
        return 1;
    }
    return 0;
}

// --edit: the module's box at --line rewritten with the options given. The
// whole module goes to standard output; a reply that the code tests and the
// new buttons cannot return gives a warning line, with exit status 0.
int RunEdit(const QCommandLineParser& parser, const Options& options, const DecodeCommand& decode,
            bool promptFromInput)
{
    if (!parser.isSet(options.edit)) {
        Fail(QStringLiteral("--line needs --edit"));
        return kUsageError;
    }
    for (const QString& name : decode.OwnNames()) {
        if (parser.isSet(name)) {
            Fail(QStringLiteral("--edit cannot be combined with --%1").arg(name));
            return kUsageError;
        }
    }
    if (!parser.isSet(decode.Input()) || !parser.isSet(options.line)) {
        Fail(QStringLiteral("--edit needs --input and --line"));
        return kUsageError;
    }
    const QString lineText = parser.value(options.line);
    bool ok = false;
    const int line = msgbox::TrimSpaces<QStringView>(lineText).toInt(&ok);
    if (!ok || line < 1) {
        Fail(QStringLiteral("--line: '%1' is not a line number").arg(lineText));
        return kUsageError;
    }
    const QString path = parser.value(decode.Input());
    if (path == QStringLiteral("-") && promptFromInput) {
        Fail(QStringLiteral("--input - and --prompt - cannot both read standard input"));
        return kUsageError;
    }
    std::variant<DecodeCommand::ModuleText, QString> read = decode.ReadModule(parser, path);
    if (const QString* error = std::get_if<QString>(&read)) {
        Fail(*error);
        return kUsageError;
    }
    const std::string module = std::move(std::get<DecodeCommand::ModuleText>(read).text);
    const codegen::TextEncoding encoding = std::get<DecodeCommand::ModuleText>(read).encoding;
    auto codeError = [](const codegen::DecodeError& error) {
        Fail(QStringLiteral("line %1, column %2: %3")
                 .arg(error.where.line)
                 .arg(error.where.column)
                 .arg(QString::fromStdString(error.message)));
        return kUsageError;
    };
    const codegen::DecodeResult decoded = codegen::DecodeMessageBoxAt(module, line);
    if (const auto* error = std::get_if<codegen::DecodeError>(&decoded))
        return codeError(*error);
    const std::variant<GenerationInputs, UsageError> inputs =
        ParseInputs(parser, options, promptFromInput, &std::get<codegen::DecodedMessageBox>(decoded).inputs);
    if (const auto* error = std::get_if<UsageError>(&inputs)) {
        Fail(error->message);
        return kUsageError;
    }
    const codegen::EditResult result = codegen::EditMessageBox(module, line, std::get<GenerationInputs>(inputs));
    if (const auto* error = std::get_if<codegen::DecodeError>(&result))
        return codeError(*error);
    const codegen::EditedModule& edited = std::get<codegen::EditedModule>(result);
    // Written back in the module's own encoding.
    const std::optional<std::string> bytes = codegen::EncodeText(edited.module, encoding);
    if (!bytes) {
        Fail(QStringLiteral("the new code holds a character that Windows-1252 cannot hold; the module is left as it is"));
        return kUsageError;
    }
    if (cli::StandardStreamWasClosed(STDOUT_FILENO)) {
        Fail(QStringLiteral("cannot write to standard output: it is closed"));
        return 1;
    }
    if (std::fwrite(bytes->data(), 1, bytes->size(), stdout) != bytes->size()
        || std::fflush(stdout) != 0) {
        Fail(QStringLiteral("cannot write to standard output"));
        return 1;
    }
    for (const std::string& reply : edited.unreachableReplies)
        Fail(QStringLiteral("warning: the code tests %1, which the new buttons cannot return")
                 .arg(QString::fromStdString(reply)));
    return 0;
}

int WriteHelp(const QCommandLineParser& parser)
{
    const QByteArray help = parser.helpText().toUtf8();
    std::fwrite(help.constData(), 1, static_cast<std::size_t>(help.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const Options options = AddOptions(parser);
    const DecodeCommand decode(parser);

    const QStringList namesWithValue = options.NamesWithValue() + decode.ValueOptionNames();
    const QStringList expanded = ExpandSwitch(arguments, QStringLiteral("system-modal"), namesWithValue);
    if (!parser.parse(expanded)) {
        Fail(parser.errorText());
        return kUsageError;
    }
    if (parser.isSet(options.help))
        return WriteHelp(parser);
    if (parser.isSet(options.version))
        parser.showVersion();
    if (parser.isSet(options.edit) || parser.isSet(options.line))
        return RunEdit(parser, options, decode, PromptFromStandardInput(expanded, namesWithValue));
    if (decode.Requested(parser))
        return decode.Run(parser, Fail);

    const std::variant<GenerationInputs, UsageError> inputs =
        ParseInputs(parser, options, PromptFromStandardInput(expanded, namesWithValue));
    if (const auto* error = std::get_if<UsageError>(&inputs)) {
        Fail(error->message);
        return kUsageError;
    }
    const auto encoding = decode.Encoding(parser);
    if (const QString* error = std::get_if<QString>(&encoding)) {
        Fail(*error);
        return kUsageError;
    }
    return Emit(std::get<GenerationInputs>(inputs),
                std::get<std::optional<codegen::TextEncoding>>(encoding).value_or(codegen::TextEncoding::Utf8));
}

} // namespace

int main(int argc, char* argv[])
{
    cli::ClaimStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("msgbox-codegen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    // QCoreApplication::arguments() puts U+FFFD where the bytes are not UTF-8,
    // which cannot be told from a real U+FFFD; the raw arguments are decoded
    // here instead, exactly.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(cli::ArgumentText(argv[i]));
    return Run(arguments);
}
