/*
 * Keeps track of the host's connected add-ins: each Connection holds a QPluginLoader for the
 * plugin file and the connector that its factory created. Plugins are found by scanning the search
 * folders for libraries whose metadata names the add-in factory interface and a ClassId; VB.INI's
 * add-in section supplies the registered list and the load-at-start flags. Connect tries the
 * matching files in turn, hands the host application to the connector and keeps the connection
 * only after that succeeds. Disconnect and Drop undo this and remove the connector's click sink
 * from the host's menu lines. Class identifiers are compared without regard to case throughout.
 */
#include "addins.h"

#include "desktop.h"
#include "objectmodel.h"
#include "registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

#include <algorithm>

namespace hostide {

using platform::Error;

// Lists the program's own folder, the lib/tolva/addins folder beside it and the install rules'
// add-in folder; the last is left out when it cleans to a path that is already listed, for example
// when the install folder is lib/tolva/addins itself.
QStringList AddIns::DefaultSearchPaths()
{
    const QString dir = QCoreApplication::applicationDirPath();
    QStringList paths{dir, QDir::cleanPath(dir + QStringLiteral("/../lib/tolva/addins"))};
    // Where the install rules put add-ins when the library folder is not plain "lib".
    const QString installed = QDir::cleanPath(dir + QStringLiteral("/../" TOLVA_INSTALL_ADDIN_DIR));
    if (!paths.contains(installed))
        paths.append(installed);
    return paths;
}

// The search paths are taken by value and moved in; application and menuLines are held by
// reference, so both must outlive this object, because the destructor still reaches them.
AddIns::AddIns(vbide::Application& application, HostMenuLines& menuLines, QStringList searchPaths)
    : mApplication(application), mMenuLines(menuLines), mSearchPaths(std::move(searchPaths))
{
}

AddIns::~AddIns()
{
    // Every connector gets its DisconnectAddIn call and has its sink removed before the
    // connections and their plugin loaders are destroyed.
    DisconnectAll();
}

bool AddIns::IsConnected(const QString& classId) const
{
    return Find(classId) != nullptr;
}

AddIns::Connection* AddIns::Find(const QString& classId)
{
    for (auto& connection : mConnections) {
        // Because case is ignored, an identifier that differs from a connected one only in case
        // finds that connection.
        if (connection->classId.compare(classId, Qt::CaseInsensitive) == 0)
            return connection.get();
    }
    return nullptr;
}

const AddIns::Connection* AddIns::Find(const QString& classId) const
{
    // The const overload reuses the non-const search; nothing is changed through the result.
    return const_cast<AddIns*>(this)->Find(classId);
}

QList<AddIns::PluginFile> AddIns::ScanPlugins() const
{
    QList<PluginFile> found;
    QStringList seen;
    for (const QString& path : mSearchPaths) {
        const QDir dir(path);
        // Within each folder, only readable files are taken, sorted by name, so scan results come
        // in a repeatable order.
        const QStringList files = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : files) {
            const QString file = dir.absoluteFilePath(name);
            // The seen list skips a file that two search paths reach by the same absolute path, so
            // it is listed once.
            if (seen.contains(file) || !QLibrary::isLibrary(file))
                continue;
            seen.append(file);
            // Reading the metadata does not instantiate the plugin; files for another interface,
            // or without a ClassId, are skipped.
            const QJsonObject meta = QPluginLoader(file).metaData();
            if (meta.value(QStringLiteral("IID")).toString() != QStringLiteral(VBIDE_ADDIN_FACTORY_IID))
                continue;
            const QJsonObject own = meta.value(QStringLiteral("MetaData")).toObject();
            const QString classId = own.value(QStringLiteral("ClassId")).toString();
            if (classId.isEmpty())
                continue;
            // The description is trimmed; a missing one gives an empty string.
            found.append({file, classId, own.value(QStringLiteral("Description")).toString().trimmed()});
        }
    }
    return found;
}

// Returns every file that names the class, in scan order, which is the order in which Connect
// tries them.
QStringList AddIns::FindPlugins(const QString& classId) const
{
    QStringList found;
    for (const PluginFile& plugin : ScanPlugins()) {
        if (plugin.classId.compare(classId, Qt::CaseInsensitive) == 0)
            found.append(plugin.file);
    }
    return found;
}

// Registered entries come first, in file order and marked true, each with the description of the
// first plugin that names it, or empty when none is installed. Installed classes that are not
// registered follow, marked false, each class only once.
QList<AddIns::Listing> AddIns::Available() const
{
    const QList<PluginFile> plugins = ScanPlugins();
    const auto descriptionOf = [&plugins](const QString& classId) {
        for (const PluginFile& plugin : plugins) {
            if (plugin.classId.compare(classId, Qt::CaseInsensitive) == 0)
                return plugin.description;
        }
        return QString();
    };
    const auto listed = [](const QList<Listing>& list, const QString& classId) {
        return std::any_of(list.begin(), list.end(), [&classId](const Listing& entry) {
            return entry.classId.compare(classId, Qt::CaseInsensitive) == 0;
        });
    };

    QList<Listing> available;
    for (const QString& classId : vbide::RegisteredAddIns())
        available.append({classId, descriptionOf(classId), true});
    for (const PluginFile& plugin : plugins) {
        if (!listed(available, plugin.classId))
            available.append({plugin.classId, plugin.description, false});
    }
    return available;
}

// On each failure, problem gets the reason and nullptr is returned, which destroys the partial
// connection.
std::unique_ptr<AddIns::Connection> AddIns::Open(const QString& classId, const QString& file,
                                                  QString& problem)
{
    auto connection = std::make_unique<Connection>();
    connection->classId = classId;
    connection->loader = std::make_unique<QPluginLoader>(file);
    // instance() loads the library and creates its root object; when that fails, the loader's
    // error string becomes the reason.
    QObject* instance = connection->loader->instance();
    if (!instance) {
        problem = connection->loader->errorString();
        return nullptr;
    }
    auto* factory = qobject_cast<vbide::IAddInFactory*>(instance);
    if (!factory) {
        problem = QStringLiteral("not an add-in of this host");
        return nullptr;
    }
    // The connection takes ownership of the connector, since IAddInFactory leaves its result to
    // the caller.
    connection->connector.reset(factory->CreateConnector());
    if (!connection->connector) {
        problem = QStringLiteral("the add-in gave no connector");
        return nullptr;
    }
    return connection;
}

void AddIns::Connect(const QString& classId)
{
    // Connecting an add-in that is already connected does nothing.
    if (IsConnected(classId))
        return;
    const QStringList files = FindPlugins(classId);
    if (files.isEmpty())
        throw Error(QStringLiteral("The add-in \"%1\" could not be found.").arg(classId));

    // A damaged or foreign file that names the same class must not hide a
    // working one further on: every file is tried in turn, and those that
    // could not be used are named.
    std::unique_ptr<Connection> connection;
    // Collects "file: reason" lines for every file that could not be used, for either the error or
    // the report below.
    QStringList failures;
    for (const QString& file : files) {
        QString problem;
        connection = Open(classId, file, problem);
        if (connection)
            break;
        failures.append(QStringLiteral("%1: %2").arg(file, problem));
    }
    if (!connection)
        throw Error(QStringLiteral("The add-in \"%1\" could not be loaded.\n%2")
                        .arg(classId, failures.join(u'\n')));
    // Loading succeeded from a later file, so the earlier failures are reported without stopping
    // the connection.
    if (!failures.isEmpty())
        ReportHostError(QStringLiteral("The add-in \"%1\" was loaded from %2. These files name it too "
                                       "but could not be used:\n%3")
                            .arg(classId, connection->loader->fileName(), failures.join(u'\n')));

    vbide::IConnector* connector = connection->connector.get();
    // The connection is kept only when Guarded returns true. Otherwise Drop removes the sink and
    // destroys the connector, and the connection itself is released when it goes out of scope
    // here.
    if (!Guarded([&] { connector->ConnectAddIn(&mApplication); })) {
        Drop(*connection);
        return;
    }
    mConnections.push_back(std::move(connection));
}

void AddIns::Disconnect(const QString& classId, qint16 mode)
{
    // Only the first case-insensitive match is disconnected; an identifier that is not connected
    // does nothing.
    for (auto it = mConnections.begin(); it != mConnections.end(); ++it) {
        if ((*it)->classId.compare(classId, Qt::CaseInsensitive) != 0)
            continue;
        // Taken out first, so a nested call cannot disconnect it twice.
        std::unique_ptr<Connection> connection = std::move(*it);
        mConnections.erase(it);
        vbide::IConnector* connector = connection->connector.get();
        // The connector is dropped whatever DisconnectAddIn does; the caller's mode is passed on
        // unchanged.
        Guarded([&] { connector->DisconnectAddIn(mode); });
        Drop(*connection);
        return;
    }
}

void AddIns::DisconnectAll()
{
    // Disconnects from the back with mode 0; each call erases one entry, so the loop ends when the
    // list is empty.
    while (!mConnections.empty())
        Disconnect(mConnections.back()->classId, 0);
}

void AddIns::Drop(Connection& connection)
{
    // Clicks of lines that the add-in failed to disconnect must not reach a
    // connector that is gone. The plugin itself stays loaded.
    if (auto* sink = dynamic_cast<vbide::IMenuClickSink*>(connection.connector.get()))
        mMenuLines.DropSink(sink);
    connection.connector.reset();
}

// Registered add-ins whose entry is "1" come first, in file order; each extra identifier that is
// not already wanted (ignoring case) follows.
void AddIns::ConnectAtStart(const QStringList& extra)
{
    QStringList wanted;
    const QStringList registered = vbide::RegisteredAddIns();
    for (const QString& classId : registered) {
        if (vbide::AddInLoadsAtStart(classId))
            wanted.append(classId);
    }
    for (const QString& classId : extra) {
        if (!wanted.contains(classId, Qt::CaseInsensitive))
            wanted.append(classId);
    }
    // Each Connect is guarded on its own, so one add-in that fails does not stop the rest.
    for (const QString& classId : wanted)
        Guarded([&] { Connect(classId); });
}

// For each (identifier, ticked) pair, a ticked add-in is registered when needed and connected, and
// an unticked one is disconnected; the load-at-start flag then records whether the add-in ended up
// both ticked and connected.
void AddIns::Apply(const QList<QPair<QString, bool>>& choices)
{
    for (const auto& [classId, ticked] : choices) {
        // Ticking an installed add-in registers it first, as running its
        // program would have; an entry already there is left as it is.
        QString reason;
        // When registration fails, the add-in is still connected for this session if that is
        // possible, but the flag step is skipped.
        if (ticked && vbide::RegisterAddIn(classId, &reason) == vbide::Registration::Failed) {
            ReportHostError(QStringLiteral("The add-in \"%1\" could not be registered in %2: %3.")
                                .arg(classId, vbide::VbIniPath(), reason));
            if (!IsConnected(classId))
                Guarded([&] { Connect(classId); });
            continue;
        }
        if (ticked && !IsConnected(classId))
            Guarded([&] { Connect(classId); });
        else if (!ticked && IsConnected(classId))
            Disconnect(classId);

        // Example: a ticked add-in whose Connect fails stays unconnected, so loadAtStart is false,
        // and an entry of "1" is rewritten as "0"; an unticked add-in with "1" also becomes "0".
        const bool loadAtStart = ticked && IsConnected(classId);
        // The file is written only when the stored flag differs, so an unchanged choice leaves
        // VB.INI as it is.
        if (loadAtStart != vbide::AddInLoadsAtStart(classId)) {
            if (!vbide::SetAddInLoadsAtStart(classId, loadAtStart))
                ReportHostError(QStringLiteral("The choice for \"%1\" could not be saved in %2: %3.")
                                    .arg(classId, vbide::VbIniPath(), vbide::LastWriteFailure()));
        }
    }
}

} // namespace hostide
