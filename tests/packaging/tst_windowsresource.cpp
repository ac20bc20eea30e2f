// The resource script that Windows builds compile into the program file, compiled here by the
// MinGW resource compiler: the program file must carry the window icon's images as they stand
// in icon.ico, and version 1.00.
#include "iconfile.h"
#include "programrun.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Resource types and names are numbers, written "#3", or texts.
const QString rtIcon = QStringLiteral("#3");
const QString rtGroupIcon = QStringLiteral("#14");
const QString rtVersion = QStringLiteral("#16");

// One entry of a .res file. Type and name are in the form readResourceId() gives, so they can be
// compared with the constants above; data leaves out the entry's header and padding.
struct Resource
{
    QString type;
    QString name;
    QByteArray data;
};

// An id is either 0xffff followed by a number, or a text that ends in a zero. The units 0xffff,
// 0x0003 give "#3". For a text, the unit already read is its first character, so the reader goes
// back before reading it whole.
QString readResourceId(ByteReader &in)
{
    const qsizetype start = in.pos();
    if (in.u16() == 0xffff)
        return QStringLiteral("#%1").arg(in.u16());
    in.seek(start);
    return in.utf16z();
}

// The resources of a compiled .res file, less the empty one that opens it.
std::optional<QList<Resource>> readResFile(const QByteArray &file)
{
    QList<Resource> resources;
    ByteReader in(file);
    // Stops at the end of the file or at the first read that runs past it.
    while (in.ok() && in.pos() < file.size()) {
        const qsizetype start = in.pos();
        const std::uint32_t dataSize = in.u32();
        const std::uint32_t headerSize = in.u32();
        Resource resource;
        resource.type = readResourceId(in);
        resource.name = readResourceId(in);
        // The header size counts from the start of the entry, including the two sizes just read.
        // Seeking by it passes over the header fields after the name, which are not needed here.
        in.seek(start + headerSize);
        resource.data = in.bytes(dataSize);
        // Entries start on four-byte boundaries, so 10 bytes of data are followed by 2 of padding.
        // The data size does not count them.
        in.alignTo4();
        if (dataSize > 0)
            resources.append(resource);
    }
    // One read past the end rejects the whole file, so a caller never gets a partial list.
    if (!in.ok())
        return std::nullopt;
    return resources;
}

// The texts of a version resource by their keys, and its numeric versions as "FILEVERSION"
// and "PRODUCTVERSION", written "1,0,0,0" as the script writes them.
void readVersionNode(const QByteArray &data, qsizetype start, QMap<QString, QString> &fields)
{
    // The reader covers the whole resource and not a slice of it, because padding is counted from
    // the start of the resource and the positions passed to child nodes are too.
    ByteReader in(data, start);
    // The length covers the whole node from its start, with its value and its children.
    const std::uint16_t length = in.u16();
    const std::uint16_t valueLength = in.u16();
    const bool isText = in.u16() == 1;
    const QString key = in.utf16z();
    in.alignTo4();
    const qsizetype valueStart = in.pos();
    // A text value is stored under the node's own key. An empty one is not stored at all.
    if (isText && valueLength > 0) {
        fields.insert(key, in.utf16z());
    } else if (key == QStringLiteral("VS_VERSION_INFO") && in.u32() == 0xfeef04bd) {
        in.u32(); // the structure's own version
        // A version is two 32-bit numbers, the upper one first, each holding two parts of 16 bits.
        // So 0x00010000 and 0x00000000 give "1,0,0,0".
        auto numbers = [&in] {
            const std::uint32_t high = in.u32();
            const std::uint32_t low = in.u32();
            return QStringLiteral("%1,%2,%3,%4")
                .arg(high >> 16)
                .arg(high & 0xffff)
                .arg(low >> 16)
                .arg(low & 0xffff);
        };
        // Each call moves the shared reader on by eight bytes, and the file version is stored
        // before the product version, so these two lines must keep their order.
        fields.insert(QStringLiteral("FILEVERSION"), numbers());
        fields.insert(QStringLiteral("PRODUCTVERSION"), numbers());
    }
    // The length of a text value is counted in 16-bit units, that of any other in bytes: "1.00"
    // with its closing zero is 5 units, or 10 bytes. Seeking from the value's start finds the
    // children however much of the value was read above.
    in.seek(valueStart + (isText ? 2 * valueLength : valueLength));
    in.alignTo4();
    // A node opens with three 16-bit numbers, so fewer than 6 bytes left before this node's end
    // cannot hold another child.
    while (in.ok() && in.pos() + 6 <= start + length) {
        const qsizetype child = in.pos();
        const std::uint16_t childLength = in.u16();
        // A child of length zero would leave the reader at the same place, and the loop would not
        // end.
        if (childLength == 0)
            break;
        // The child reads its own length again from its start. All levels write to the same map,
        // so the nesting is lost and a key found twice keeps its later value.
        readVersionNode(data, child, fields);
        in.seek(child + childLength);
        in.alignTo4();
    }
}

} // namespace

// Qt Test runs initTestCase() first, which compiles the script and loads both the resources and
// the icon file's images into memory. The other tests compare these two lists and start no
// program. iconImages_data() makes its rows from m_icoImages, which works because data functions
// too run after initTestCase().
class tst_WindowsResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconGroup();
    void iconImages_data();
    void iconImages();
    void version_data();
    void version();

private:
    // Gives the matching resources in file order, or an empty list, so callers check the size
    // before they use first().
    QList<Resource> resources(const QString &type) const
    {
        QList<Resource> found;
        for (const Resource &resource : m_resources)
            if (resource.type == type)
                found.append(resource);
        return found;
    }

    QList<Resource> m_resources;
    QList<IcoImage> m_icoImages;
};

void tst_WindowsResource::initTestCase()
{
    // The folder goes away when this function returns, so the compiled file has to be read into
    // m_resources before then.
    QTemporaryDir dir;
    QVERIFY2(dir.isValid(), "a temporary folder for the compiled resources");
    // The host's C preprocessor stands in for the MinGW one, with the options windres gives it.
    const QString res = dir.filePath(QStringLiteral("quorvane.res"));
    // The option -E stops after preprocessing, -xc has the script read as C in spite of its file
    // name, and RC_INVOKED is what Windows headers test to leave out what a resource compiler
    // cannot read. The res output format is the one readResFile() takes apart.
    const ProgramRun run = runProgram(
        QStringLiteral("x86_64-w64-mingw32-windres"),
        {QStringLiteral("--preprocessor=" QUORVANE_PREPROCESSOR), QStringLiteral("--preprocessor-arg=-E"),
         QStringLiteral("--preprocessor-arg=-xc"), QStringLiteral("--preprocessor-arg=-DRC_INVOKED"),
         QStringLiteral("-O"), QStringLiteral("res"), QStringLiteral("-i"),
         QStringLiteral(QUORVANE_RESOURCE_SCRIPT), QStringLiteral("-o"), res});
    QVERIFY2(run.succeeded(),
             qPrintable(QStringLiteral("windres compiles the resource script: %1").arg(run.describe())));

    QFile resFile(res);
    QVERIFY2(resFile.open(QIODevice::ReadOnly), "windres writes a .res file");
    const auto resources = readResFile(resFile.readAll());
    QVERIFY2(resources, "the .res file is a well-formed sequence of resources");
    m_resources = *resources;

    QFile icoFile(QStringLiteral(QUORVANE_ICON_FILE));
    QVERIFY2(icoFile.open(QIODevice::ReadOnly), "the built icon.ico can be read");
    const auto images = readIcoImages(icoFile.readAll());
    // The test for a value comes first, since an icon file that could not be parsed has no size to
    // ask for.
    QVERIFY2(images && images->size() == 2, "the built icon.ico holds two images");
    m_icoImages = *images;
}

void tst_WindowsResource::iconGroup()
{
    const QList<Resource> groups = resources(rtGroupIcon);
    QVERIFY2(groups.size() == 1,
             qPrintable(QStringLiteral("one icon group (RT_GROUP_ICON), not %1").arg(groups.size())));
    ByteReader group(groups.first().data);
    // The header is three 16-bit numbers: zero, the kind, where 1 means icons, and the number of
    // images. The two reads happen from left to right, which leaves the reader at the count.
    QVERIFY2(group.u16() == 0 && group.u16() == 1, "the icon group's header says it lists icons");
    const std::uint16_t count = group.u16();
    QVERIFY2(count == m_icoImages.size(),
             qPrintable(QStringLiteral("the icon group lists the icon file's %1 images, not %2")
                            .arg(m_icoImages.size())
                            .arg(count)));
    // Counts the images in the whole file, so one that the group does not list would also be
    // noticed.
    QVERIFY2(resources(rtIcon).size() == m_icoImages.size(),
             qPrintable(QStringLiteral("one icon image (RT_ICON) for each of the icon file's %1 "
                                       "images, not %2")
                            .arg(m_icoImages.size())
                            .arg(resources(rtIcon).size())));
}

void tst_WindowsResource::iconImages_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < m_icoImages.size(); ++i) {
        const IcoImage &image = m_icoImages[i];
        // The format is in printf style, so the index is turned into an int to fit %d.
        QTest::addRow("image %d, %dx%d", int(i), image.width, image.height) << int(i);
    }
}

void tst_WindowsResource::iconImages()
{
    QFETCH(int, index);
    const IcoImage &expected = m_icoImages[index];
    const QList<Resource> groups = resources(rtGroupIcon);
    QVERIFY2(!groups.isEmpty(), "an icon group (RT_GROUP_ICON)");

    // Six bytes of header, then fourteen for each image; the last two are the image's name.
    ByteReader entry(groups.first().data, 6 + 14 * index);
    // Takes the first 8 bytes of the entry; the size, 4 bytes, and the name, 2 bytes, complete the
    // 14. For index 1 the entry runs from byte 20 to byte 34.
    const IcoImage listed = readIconEntry(entry);
    const std::uint32_t size = entry.u32();
    // Written in the form readResourceId() gives a numbered name, so it can be compared with the
    // names of the RT_ICON resources below.
    const QString name = QStringLiteral("#%1").arg(entry.u16());
    QVERIFY2(entry.ok(), "the icon group has an entry for the image");

    // Planes and bits a pixel as the image's own bitmap header gives them.
    ByteReader bitmapHeader(expected.bytes, 12);
    const std::uint16_t planes = bitmapHeader.u16();
    const std::uint16_t bitCount = bitmapHeader.u16();
    const struct
    {
        const char *field;
        unsigned actual;
        unsigned expected;
    } fields[] = {
        {"width", listed.width, expected.width},
        {"height", listed.height, expected.height},
        {"colour count", listed.colourCount, expected.colourCount},
        {"reserved byte", listed.reserved, 0},
        {"planes", listed.planes, planes},
        {"bits a pixel", listed.bitCount, bitCount},
        {"size in bytes", size, static_cast<unsigned>(expected.bytes.size())},
    };
    // The first field that differs ends the test, and the message names it.
    for (const auto &field : fields)
        QVERIFY2(field.actual == field.expected,
                 qPrintable(QStringLiteral("the icon group lists the image with %1 %2, not %3")
                                .arg(field.field)
                                .arg(field.expected)
                                .arg(field.actual)));

    // Stays empty when no RT_ICON resource has the listed name; the comparison then fails and
    // reports 0 bytes found.
    QByteArray stored;
    for (const Resource &icon : resources(rtIcon))
        if (icon.name == name)
            stored = icon.data;
    QVERIFY2(stored == expected.bytes,
             qPrintable(QStringLiteral("the icon image %1 (RT_ICON) the group names is the icon "
                                       "file's image, byte for byte (%2 bytes, found %3)")
                            .arg(name)
                            .arg(expected.bytes.size())
                            .arg(stored.size())));
}

// The first two rows are texts in the resource, the two in capitals are its numeric versions. Keys
// are compared by case, so all four stand apart in the map.
void tst_WindowsResource::version_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("FileVersion") << "FileVersion" << "1.00";
    QTest::newRow("ProductVersion") << "ProductVersion" << "1.00";
    QTest::newRow("FILEVERSION") << "FILEVERSION" << "1,0,0,0";
    QTest::newRow("PRODUCTVERSION") << "PRODUCTVERSION" << "1,0,0,0";
}

void tst_WindowsResource::version()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QList<Resource> versions = resources(rtVersion);
    QVERIFY2(versions.size() == 1,
             qPrintable(QStringLiteral("one version resource (RT_VERSION), not %1").arg(versions.size())));
    QMap<QString, QString> fields;
    // Position 0 is the root node; the function reaches the nodes below it by itself.
    readVersionNode(versions.first().data, 0, fields);
    QVERIFY2(fields.value(field) == expected,
             qPrintable(QStringLiteral("the version resource's %1 is \"%2\", not \"%3\"")
                            .arg(field, expected, fields.value(field, QStringLiteral("(nothing)")))));
}

QTEST_GUILESS_MAIN(tst_WindowsResource)
#include "tst_windowsresource.moc"
