// The add-ins of the host IDE: those registered in its settings file (read and
// written through registration.h), finding their plugins by class identifier,
// connecting and disconnecting them.
#pragma once

#include "vbide.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPluginLoader;

namespace hostide {

class HostMenuLines;

class AddIns {
public:
    // The program's own folder (a build tree's bin/) and the installed add-in folder.
    static QStringList DefaultSearchPaths();

    AddIns(vbide::Application& application, HostMenuLines& menuLines,
           QStringList searchPaths = DefaultSearchPaths());
    ~AddIns();
    AddIns(const AddIns&) = delete;
    AddIns& operator=(const AddIns&) = delete;

    struct Listing {
        QString classId;
        // The plugin's "Description" metadata; empty when it has none or no
        // plugin names the class.
        QString description;
        bool registered = false;
    };
    // What the Add-In Manager offers: the registered add-ins in file order,
    // then those installed in the search paths but not registered yet, in
    // folder order and by file name within a folder.
    QList<Listing> Available() const;
    bool IsConnected(const QString& classId) const;

    // Finds the plugin, creates its connector and calls ConnectAddIn. Files
    // that name the class but cannot be used are skipped and reported. Throws
    // platform::Error when the add-in cannot be found or no file can be used.
    void Connect(const QString& classId);
    // Calls DisconnectAddIn and drops the connector.
    void Disconnect(const QString& classId, qint16 mode = 1);
    void DisconnectAll();

    // Connects the add-ins marked "1" and those named in `extra`; failures are shown.
    void ConnectAtStart(const QStringList& extra);
    // The Add-In Manager's choices (class identifier, ticked): registers a
    // ticked add-in that is not registered yet (as its own start-up would),
    // connects or disconnects, then writes "1" or "0" where the file says otherwise.
    void Apply(const QList<QPair<QString, bool>>& choices);

private:
    struct Connection {
        QString classId;
        std::unique_ptr<QPluginLoader> loader;
        std::unique_ptr<vbide::IConnector> connector;
    };

    struct PluginFile {
        QString file;
        QString classId;
        QString description;
    };
    // Every add-in plugin of this host in the search paths (read from its
    // metadata, without loading it), in the order of the search paths and by
    // name within a folder.
    QList<PluginFile> ScanPlugins() const;
    // The files among those whose metadata names the class identifier.
    QStringList FindPlugins(const QString& classId) const;
    // Loads one file and creates its connector; null with `problem` set when
    // the file cannot be used.
    static std::unique_ptr<Connection> Open(const QString& classId, const QString& file, QString& problem);
    Connection* Find(const QString& classId);
    const Connection* Find(const QString& classId) const;
    void Drop(Connection& connection);

    vbide::Application& mApplication;
    HostMenuLines& mMenuLines;
    QStringList mSearchPaths;
    std::vector<std::unique_ptr<Connection>> mConnections;
};

} // namespace hostide
