// The files that an install holds, relative to its prefix: what cmake --install
// puts there and what the Debian package carries under /usr; and how Debian
// wants a compressed file made.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The programs in the install's bin folder.
inline QStringList InstalledPrograms()
{
    return {QStringLiteral("Quipster32"),       QStringLiteral("TolvaMsgBox"),    QStringLiteral("clipboard-viewer"),
            QStringLiteral("host-ide"),         QStringLiteral("msgbox-codegen"), QStringLiteral("msgbox-lsp"),
            QStringLiteral("msgbox-wizard")};
}

inline QStringList InstalledFiles(const QString& bin, const QString& lib, const QString& data)
{
    QStringList files;
    for (const QString& program : InstalledPrograms())
        files.append(bin + u'/' + program);
    files += QStringList{
        lib + QStringLiteral("/tolva/addins/libTolvaMsgBox.so"),
        lib + QStringLiteral("/tolva/libtolva-desktop.so"),
        lib + QStringLiteral("/tolva/libtolva-forms.so"),
        lib + QStringLiteral("/tolva/libtolva-platform.so"),
        data + QStringLiteral("/bash-completion/completions/msgbox-codegen"),
        data + QStringLiteral("/doc/tolva-msgbox/changelog.gz"),
        data + QStringLiteral("/doc/tolva-msgbox/copyright"),
        data + QStringLiteral("/mime/packages/org.tolva.HostIde.xml"),
    };
    // The editors' setups.
    for (const char* setup : {"emacs/msgbox-wizard.el", "geany/custom-command.conf", "kate/lspclient-settings.json",
                              "kate/msgbox-wizard.ini", "vim/msgbox-wizard.vim", "vscode/settings.json"})
        files.append(data + QStringLiteral("/tolva-msgbox/editors/") + QLatin1String(setup));
    // Each program has its manual page, compressed.
    for (const QString& program : InstalledPrograms())
        files.append(data + QStringLiteral("/man/man1/%1.1.gz").arg(program));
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
    // Neovim's setup, which starts msgbox-lsp.
    files.append(data + QStringLiteral("/tolva-msgbox/editors/nvim/msgbox.lua"));
    files.sort();
    return files;
}

// What keeps the gzip data from being made as Debian makes its compressed
// files (gzip -9n: the best compression, no file name, no time stamp, so the
// same text gives the same bytes), or nothing when it is made so.
inline QString GzipFault(const QByteArray& data)
{
    if (data.size() < 18 || quint8(data[0]) != 0x1f || quint8(data[1]) != 0x8b || data[2] != 8)
        return QStringLiteral("not gzip data");
    if (data[3] & 0x08)
        return QStringLiteral("holds a file name");
    if (data.mid(4, 4) != QByteArray(4, '\0'))
        return QStringLiteral("holds a time stamp");
    if (data[8] != 2)
        return QStringLiteral("not made with the best compression (-9)");
    return QString();
}
