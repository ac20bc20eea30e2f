/*
 * Decodes pictures and icons from the Qt resources under :/pictures/; a name not found there gives
 * a null picture or an empty icon.
 */
#include "windowsystem.h"

#include <QImageReader>
#include <QPixmap>

namespace {

QString builtInPath(std::string_view name)
{
    // A string_view need not end in a zero byte, so its size goes along.
    return QStringLiteral(":/pictures/") + QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

WindowSystem::~WindowSystem() = default;

Picture WindowSystem::decodePicture(std::string_view name)
{
    QImageReader reader(builtInPath(name));
    return reader.read();
}

QIcon WindowSystem::decodeIcon(std::string_view name)
{
    QImageReader reader(builtInPath(name));
    QIcon icon;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
