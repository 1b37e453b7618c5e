// The files that an install holds, relative to its prefix: what cmake --install
// puts there and what the Debian package carries under /usr.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

inline QStringList InstalledFiles(const QString& bin, const QString& lib, const QString& data)
{
    QStringList files{
        bin + QStringLiteral("/Quipster32"),
        bin + QStringLiteral("/TolvaMsgBox"),
        bin + QStringLiteral("/clipboard-viewer"),
        bin + QStringLiteral("/host-ide"),
        bin + QStringLiteral("/msgbox-codegen"),
        bin + QStringLiteral("/msgbox-wizard"),
        lib + QStringLiteral("/tolva/addins/libTolvaMsgBox.so"),
        lib + QStringLiteral("/tolva/libtolva-platform.so"),
        data + QStringLiteral("/bash-completion/completions/msgbox-codegen"),
        data + QStringLiteral("/man/man1/msgbox-codegen.1"),
        data + QStringLiteral("/man/man1/msgbox-wizard.1"),
    };
    QStringList apps{QStringLiteral("org.tolva.HostIde"), QStringLiteral("org.tolva.Quipster32")};
    // The wizard's own program brings its desktop entry; from then on its
    // metadata and icons are installed too.
    if (QFileInfo::exists(QStringLiteral(SOURCE_DIR "/share/org.tolva.MsgBoxWizard.desktop")))
        apps.append(QStringLiteral("org.tolva.MsgBoxWizard"));
    for (const QString& app : std::as_const(apps)) {
        files.append(data + QStringLiteral("/applications/%1.desktop").arg(app));
        files.append(data + QStringLiteral("/metainfo/%1.metainfo.xml").arg(app));
        files.append(data + QStringLiteral("/icons/hicolor/scalable/apps/%1.svg").arg(app));
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            files.append(data + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(app));
    }
    files.sort();
    return files;
}
