#include "program_options.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace platform {

namespace {

// Qt's window-system options, as QGuiApplication, QApplication and the xcb
// platform take them off the command line (each with - or --): those that
// take the next argument as their value, and those that stand alone.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle",
    "qwindowicon", "geometry", "title", "icon", "session", "style", "stylesheet", "display", "name", "visual"};
constexpr const char* kQtFlags[] = {"reverse", "testability", "widgetcount", "sync", "nograb", "dograb"};

bool IsOneOf(const QString& name, const auto& names)
{
    return std::find_if(std::begin(names), std::end(names),
                        [&name](const char* known) { return name == QLatin1String(known); })
           != std::end(names);
}

// The command line without Qt's window-system options; everything after
// "--" is kept as it is.
QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 || !argument.startsWith(u'-')) {
            kept.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            kept.append(arguments.mid(i));
            break;
        }
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (IsOneOf(name, kQtOptionsWithValue))
            ++i;
        else if (!IsOneOf(name, kQtFlags) && !name.startsWith(QLatin1String("style="))
                 && !name.startsWith(QLatin1String("stylesheet=")))
            kept.append(argument);
    }
    return kept;
}

// The text with the characters that would break the line or steer a terminal
// written as escapes (\r, \n, \t, \xNN, \uNNNN; a backslash doubled).
QString OnOneLine(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'));
        else if ((u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

// Prints the text on standard output; the status tells whether it got there.
int Print(const QString& text)
{
    const bool written = std::fputs(qUtf8Printable(text), stdout) >= 0;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

int Refuse(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                 qUtf8Printable(OnOneLine(message)));
    return 2;
}

} // namespace

ProgramOptions::ProgramOptions(const QString& description, Kind kind)
    : mKind(kind)
{
    mParser.setApplicationDescription(description);
    // Qt's own help option also offers --help-all, the help with Qt's generic
    // options, which it can print only from an application object.
    mParser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Displays help on commandline options.")));
    mParser.addVersionOption();
}

void ProgramOptions::AddArguments(const QString& name, const QString& description, const QString& syntax)
{
    mParser.addPositionalArgument(name, description, syntax);
    mTakesArguments = true;
}

std::optional<int> ProgramOptions::Read(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (mKind == Kind::Window)
        arguments = WithoutQtOptions(arguments);
    if (!mParser.parse(arguments))
        return Refuse(mParser.errorText());
    if (mParser.isSet(QStringLiteral("help"))) {
        // Without an application object the parser does not know how the
        // program was called.
        QString help = mParser.helpText();
        help.replace(QLatin1String("<executable_name>"), arguments.value(0));
        return Print(help);
    }
    if (mParser.isSet(QStringLiteral("version"))) {
        const QString text = mVersionText.isEmpty() ? QCoreApplication::applicationName() + u' '
                                                          + QCoreApplication::applicationVersion()
                                                    : mVersionText;
        return Print(text + u'\n');
    }
    if (!mTakesArguments && !mParser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("unexpected argument '%1'").arg(mParser.positionalArguments().constFirst()));
    return std::nullopt;
}

} // namespace platform
