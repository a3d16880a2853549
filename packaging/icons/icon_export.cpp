// spectrel-icon-export: writes the application icon (resource 128) and the
// document icon (129) as PNG files for the icon theme, at build time:
//   spectrel-icon-export OUTDIR
// makes OUTDIR/<size>x<size>/{apps,mimetypes}/<name>.png for each size.
// The icons are 32-pixel pixel art: whole multiples are enlarged pixel for
// pixel so that they stay sharp, other sizes are filtered.

#include "res/icons.h"
#include "res/resource_ids.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

struct ThemeIcon {
    unsigned resource;
    const char* context;
    const char* name;
};

constexpr ThemeIcon kIcons[] = {
    {IDR_MAINFRAME, "apps", "spectrel"},
    {IDR_SPECTRTYPE, "mimetypes", "application-x-spectrel.document"},
};

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

QImage Scaled(const QImage& image, int size)
{
    const bool wholeMultiple = size % image.width() == 0;
    return image.scaled(size, size, Qt::IgnoreAspectRatio,
                        wholeMultiple ? Qt::FastTransformation : Qt::SmoothTransformation);
}

bool Export(const ThemeIcon& icon, const QString& outDir)
{
    const char* const* xpm = FindIconResource(icon.resource);
    const QImage image = xpm ? QImage(xpm).convertToFormat(QImage::Format_ARGB32) : QImage();
    if (image.isNull()) {
        std::fprintf(stderr, "spectrel-icon-export: icon %u cannot be read\n", icon.resource);
        return false;
    }
    for (const int size : kSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/%3").arg(outDir).arg(size).arg(QLatin1String(icon.context));
        const QString file = folder + u'/' + QLatin1String(icon.name) + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !Scaled(image, size).save(file, "PNG")) {
            std::fprintf(stderr, "spectrel-icon-export: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spectrel-icon-export OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (const ThemeIcon& icon : kIcons)
        if (!Export(icon, outDir))
            return 1;
    return 0;
}
