// msgbox-codegen: writes the Visual Basic code text of one message box to
// standard output, for editors and scripts. Every input of the generator is
// an option; the output is the code text byte for byte, CR LF line ends.

#include "codegen.h"
#include "decode_command.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kUsageError = 2;

// The length of the UTF-8 sequence at `p` (1 to 4), or 0 where the bytes are
// not valid UTF-8: a stray continuation byte, a sequence cut short, an overlong
// form, an encoded surrogate or a value beyond U+10FFFF. `p` ends in a NUL,
// which is never a continuation byte.
int Utf8SequenceLength(const unsigned char* p)
{
    const auto tail = [p](int count) {
        for (int i = 1; i <= count; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
        }
        return true;
    };
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    if (b >= 0xc2 && b <= 0xdf)
        return tail(1) ? 2 : 0;
    if (b >= 0xe0 && b <= 0xef) {
        const unsigned char low = b == 0xe0 ? 0xa0 : 0x80;
        const unsigned char high = b == 0xed ? 0x9f : 0xbf;
        return p[1] >= low && p[1] <= high && tail(2) ? 3 : 0;
    }
    if (b >= 0xf0 && b <= 0xf4) {
        const unsigned char low = b == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xf4 ? 0x8f : 0xbf;
        return p[1] >= low && p[1] <= high && tail(3) ? 4 : 0;
    }
    return 0;
}

// An argument as text. A byte that is not part of valid UTF-8 becomes a lone
// surrogate, U+DC80 to U+DCFF: no valid text decodes to one, so the checks
// after parsing can tell which option got such bytes, and a message can show
// the byte itself.
QString DecodeArgument(const char* argument)
{
    QString text;
    const auto* p = reinterpret_cast<const unsigned char*>(argument);
    while (*p) {
        const unsigned char* run = p;
        int length = 0;
        while (*p && (length = Utf8SequenceLength(p)) > 0)
            p += length;
        text += QString::fromUtf8(reinterpret_cast<const char*>(run), p - run);
        if (*p) {
            text += QChar(char16_t(0xdc00 | *p));
            ++p;
        }
    }
    return text;
}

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

// The text without the plain spaces (U+0020) at its ends. Tabs, line breaks
// and other blanks stay, so that the checks below refuse them.
QStringView TrimPlainSpaces(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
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
    QStringView digits = TrimPlainSpaces(value);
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

struct NumberOption {
    QCommandLineOption option;
    codegen::Int16 codegen::GenerationInputs::*field;
};

struct TextOption {
    QCommandLineOption option;
    std::string codegen::GenerationInputs::*field;
};

int Run(const QStringList& arguments)
{
    using codegen::GenerationInputs;
    const GenerationInputs defaults;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the Visual Basic source text that shows a message box: optional\n"
                       "declarations and assignments, the MsgBox statement or call, and a\n"
                       "Select Case block over the reply. Lines end in CR LF.\n"
                       "Numbers are 16-bit signed integers; flags count as on only when 1.\n"
                       "Texts are taken as given; a CR LF in the prompt is a line break."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Describes the options and exits."));
    parser.addOption(helpOption);

    auto number = [&](const char* name, const char* description, codegen::Int16 GenerationInputs::*field) {
        return NumberOption{
            QCommandLineOption(QString::fromLatin1(name),
                               QStringLiteral("%1 (default %2).")
                                   .arg(QString::fromLatin1(description))
                                   .arg(defaults.*field),
                               QStringLiteral("n"), QString::number(defaults.*field)),
            field};
    };
    auto text = [&](const char* name, const char* description, std::string GenerationInputs::*field) {
        return TextOption{QCommandLineOption(QString::fromLatin1(name),
                                             QStringLiteral("%1 (default empty).")
                                                 .arg(QString::fromLatin1(description)),
                                             QStringLiteral("text")),
                          field};
    };

    const std::vector<NumberOption> numbers = {
        number("step", "Wizard step at which Finish is clicked, 1 to 3", &GenerationInputs::step),
        number("use-settings", "1: the choices of later steps count at an earlier step",
               &GenerationInputs::useSettings),
        number("use-variables", "1: the texts are first assigned to variables",
               &GenerationInputs::useVariables),
        number("declare-variables", "1: declaration lines are written",
               &GenerationInputs::declareVariables),
        number("icon", "Icon: 64 information, 48 exclamation, 32 question, 16 critical, 0 none",
               &GenerationInputs::icon),
        number("buttons",
               "Button group: 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, "
               "5 Retry/Cancel",
               &GenerationInputs::buttonGroup),
        number("default-button", "Default button: 0 first, 256 second, 512 third",
               &GenerationInputs::defaultButton),
        number("system-modal", "1: the box is system modal", &GenerationInputs::systemModal),
    };
    const std::vector<TextOption> texts = {
        text("prompt", "Prompt of the box", &GenerationInputs::prompt),
        text("title", "Title of the box", &GenerationInputs::title),
        text("help-file", "Help file", &GenerationInputs::helpFile),
        text("context-id", "Help context number, digits only, used only with a help file",
             &GenerationInputs::contextId),
    };
    for (const auto& n : numbers)
        parser.addOption(n.option);
    for (const auto& t : texts)
        parser.addOption(t.option);
    const DecodeCommand decode(parser);

    if (!parser.parse(arguments)) {
        Fail(parser.errorText());
        return kUsageError;
    }
    if (parser.isSet(helpOption)) {
        const QByteArray help = parser.helpText().toUtf8();
        std::fwrite(help.constData(), 1, static_cast<std::size_t>(help.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (decode.Requested(parser))
        return decode.Run(parser, Fail);
    if (!parser.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
        return kUsageError;
    }

    // A value with bytes that are not UTF-8 would reach the code text with
    // replacement characters in their place: refused, in every repeat.
    const auto refuseUndecoded = [&parser](const QCommandLineOption& option) {
        for (const QString& value : parser.values(option)) {
            if (HasUndecodedBytes(value)) {
                Fail(QStringLiteral("--%1: '%2' is not valid UTF-8").arg(option.names().constFirst(), value));
                return true;
            }
        }
        return false;
    };
    for (const auto& t : texts) {
        if (refuseUndecoded(t.option))
            return kUsageError;
    }
    for (const auto& n : numbers) {
        if (refuseUndecoded(n.option))
            return kUsageError;
    }

    GenerationInputs inputs;
    for (const auto& n : numbers) {
        const QString name = QStringLiteral("--") + n.option.names().constFirst();
        const QString value = parser.value(n.option);
        const std::optional<short> parsed = ParseInt16(value);
        if (!parsed) {
            Fail(QStringLiteral("%1: '%2' is not a 16-bit signed integer").arg(name, value));
            return kUsageError;
        }
        inputs.*n.field = *parsed;
    }
    if (inputs.step < 1 || inputs.step > 3) {
        Fail(QStringLiteral("--step: %1 is outside 1 to 3").arg(inputs.step));
        return kUsageError;
    }
    for (const auto& t : texts)
        inputs.*t.field = parser.value(t.option).toStdString();
    // The context number is written into the source as a bare number, so only
    // ASCII digits may stand there, as in the wizard's box. The generator drops
    // plain spaces around it; any other blank would land in the source.
    const QString contextId = parser.value(texts.back().option);
    if (!IsAsciiDigits(TrimPlainSpaces(contextId))) {
        Fail(QStringLiteral("--context-id: '%1' is not a number of digits only").arg(contextId));
        return kUsageError;
    }

    const std::string code = codegen::BuildCodeText(inputs);
    const std::size_t written = std::fwrite(code.data(), 1, code.size(), stdout);
    if (written != code.size() || std::fflush(stdout) != 0) {
        Fail(QStringLiteral("cannot write to standard output"));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("msgbox-codegen"));
    // QCoreApplication::arguments() puts U+FFFD where the bytes are not UTF-8,
    // which cannot be told from a real U+FFFD; the raw arguments are decoded
    // here instead.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(DecodeArgument(argv[i]));
    return Run(arguments);
}
