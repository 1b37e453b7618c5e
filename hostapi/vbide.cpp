#include "vbide.h"

vbide::Application* goVBInst = nullptr;

namespace vbide {

QString ActiveCodeWindowCaption(Application* app)
{
    if (!app)
        throw Error(QStringLiteral("The add-in is not connected to a host IDE."));
    Project* project = app->ActiveProject();
    if (!project)
        return QString();
    Component* component = project->ActiveComponent();
    if (!component)
        return QString();
    CodeWindow* window = component->CodeWindows(0);
    if (!window)
        return QString();
    return window->Caption();
}

} // namespace vbide
