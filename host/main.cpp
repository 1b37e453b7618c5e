// Run by itself the add-in registers with the host IDE and opens no window.
#include "startup.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    platform::InitDesktop(addin::AddInInfo());
    addin::StartUp();
    return 0;
}
