// Writes one image of the window icon as a PNG file, for the desktop's icon theme. Qt decodes
// the icon here as it does for the window, so the menu shows the same pixels as the window's
// title bar; where the icon's mask is set, the PNG is transparent.
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quorvane-icon-png ICON SIZE OUTPUT\n");
        return 2;
    }
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber || size <= 0) {
        std::fprintf(stderr, "quorvane-icon-png: the size is a number of pixels, not \"%s\"\n",
                     argv[2]);
        return 2;
    }

    QImageReader reader(QString::fromLocal8Bit(argv[1]), "ico");
    if (reader.imageCount() <= 0) {
        std::fprintf(stderr, "quorvane-icon-png: cannot read %s: %s\n", argv[1],
                     qPrintable(reader.errorString()));
        return 1;
    }
    for (int i = 0; i < reader.imageCount(); ++i) {
        QImage image;
        if (!reader.jumpToImage(i) || !reader.read(&image)) {
            std::fprintf(stderr, "quorvane-icon-png: cannot read image %d of %s: %s\n", i,
                         argv[1], qPrintable(reader.errorString()));
            return 1;
        }
        if (image.size() != QSize(size, size))
            continue;
        // One fixed pixel format, so that the same icon always gives the same file.
        if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]),
                                                               "PNG")) {
            std::fprintf(stderr, "quorvane-icon-png: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "quorvane-icon-png: %s has no %dx%d image\n", argv[1], size, size);
    return 1;
}
