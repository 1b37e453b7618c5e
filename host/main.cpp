// Run by itself the add-in registers with the host IDE, says on the terminal
// what it did and opens no window, so that scripts and installers can run it.
#include "program_options.h"
#include "registration.h"
#include "startup.h"
#include "tolva_version.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Appends a newline and writes the text to the given stream in the local 8-bit encoding, which is
// how qPrintable converts it.
void Print(std::FILE* stream, const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("TolvaMsgBox"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));
    platform::ProgramOptions options(
        QStringLiteral("Registers the Tolva Message Box Wizard add-in with the host IDE (in its VB.INI), so that "
                       "the host's Add-In Manager lists it. An existing entry is left as it is."),
        platform::ProgramOptions::Kind::Console);
    // The options are read before the application object exists; if Read returns a status, the
    // program ends at once with that exit code, and an empty result means it goes on.
    if (const std::optional<int> status = options.Read(argc, argv))
        return *status;
    QCoreApplication app(argc, argv);

    // The desktop layer must be set up before StartUp, because the registration's profile reads
    // and writes go through platform::Desktop().
    platform::InitDesktop(addin::AddInInfo());
    const QString file = vbide::VbIniPath();
    QString reason;
    // Both registered outcomes exit with 0; Failed leaves the switch for the message on stderr and
    // exit code 1, with the write failure's reason in the text.
    switch (addin::StartUp(&reason)) {
    case vbide::Registration::Registered:
        Print(stdout, QStringLiteral("Registered %1 in %2.").arg(addin::kClassId, file));
        return 0;
    case vbide::Registration::AlreadyRegistered:
        Print(stdout, QStringLiteral("%1 is already registered in %2; nothing was changed.").arg(addin::kClassId, file));
        return 0;
    case vbide::Registration::Failed:
        break;
    }
    Print(stderr, QStringLiteral("TolvaMsgBox: could not write %1 (%2); %3 is not registered.")
                      .arg(file, reason, addin::kClassId));
    return 1;
}
