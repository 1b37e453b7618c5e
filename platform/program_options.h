// A program's command line, read before the program makes its application
// object: --help, --version and mistakes are answered without a connection to
// the window system, so a window program answers them on a terminal without a
// display too.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace platform {

class ProgramOptions {
public:
    // Window programs make a QApplication, which takes Qt's own window-system
    // options (-platform, -style, -reverse, ...) from the command line; they
    // are left to it. A console program has none.
    enum class Kind { Console, Window };

    // The program's name and version are the application's
    // (QCoreApplication::setApplicationName and setApplicationVersion, which
    // need no application object).
    ProgramOptions(const QString& description, Kind kind);

    // For the program's own options, before Read.
    QCommandLineParser& Parser() { return mParser; }
    // The arguments that the program takes besides its options (files, ...);
    // without this call an argument is refused.
    void AddArguments(const QString& name, const QString& description, const QString& syntax);
    // What --version prints; "<name> <version>" unless set.
    void SetVersionText(const QString& text) { mVersionText = text; }

    // Reads the command line. The program goes on when this returns nothing;
    // otherwise it ends at once with the status returned: 0 after printing
    // --help or --version on standard output, 2 after one line on standard
    // error for an unknown option, a missing value, or an argument where the
    // program takes none.
    std::optional<int> Read(int argc, char* argv[]);

private:
    QCommandLineParser mParser;
    QString mVersionText;
    Kind mKind;
    bool mTakesArguments = false;
};

} // namespace platform
