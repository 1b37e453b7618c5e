#include "vbide.h"

vbide::Application* goVBInst = nullptr;

namespace vbide {

CodeWindow* ActiveCodeWindow(Application* app)
{
    if (!app)
        throw Error(QStringLiteral("The add-in is not connected to a host IDE."));
    Project* project = app->ActiveProject();
    if (!project)
        return nullptr;
    Component* component = project->ActiveComponent();
    if (!component)
        return nullptr;
    return component->CodeWindows(0);
}

QString ActiveCodeWindowCaption(Application* app)
{
    CodeWindow* window = ActiveCodeWindow(app);
    return window ? window->Caption() : QString();
}

} // namespace vbide
