// Build-time helper: renders a program's SVG icon as PNG files at the usual
// sizes of the hicolor icon theme, <out>/<N>x<N>/apps/<name>.png, with the
// same renderer that draws the programs' built-in icons.
#include "svg_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5) {
        std::fputs("usage: render-icon <svg> <output folder> <icon name> <size>...\n", stderr);
        return 2;
    }
    const QString svg = args.at(1);
    const QDir out(args.at(2));
    const QString name = args.at(3);
    for (const QString& text : args.mid(4)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        const QPixmap pixmap = ok ? platform::SvgPixmap(svg, size) : QPixmap();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + u'/' + name + QStringLiteral(".png"));
        if (pixmap.isNull() || !out.mkpath(folder) || !pixmap.save(file, "PNG")) {
            std::fprintf(stderr, "render-icon: cannot write %s from %s\n", qPrintable(file), qPrintable(svg));
            return 1;
        }
    }
    return 0;
}
