// What cmake --install puts into a fresh prefix: the program, its menu entry, its icons and its
// AppStream metainfo, as the desktop's own validators and a person's menu see them.
#include "iconfile.h"
#include "programrun.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Both paths are relative to the install prefix; installed() puts the prefix in front.
const QString desktopEntryPath = QStringLiteral("share/applications/app.quorvane.Quorvane.desktop");
const QString metainfoPath = QStringLiteral("share/metainfo/app.quorvane.Quorvane.metainfo.xml");

// One arg() call fills both places marked %1, so 16 gives the folder "16x16".
QString iconPath(int size)
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/app.quorvane.Quorvane.png").arg(size);
}

// The keys of a desktop entry's main group.
QMap<QString, QString> desktopEntryKeys(const QString &path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    // A file that cannot be opened gives an empty map, which the test then reports as a missing
    // key.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Keys count only after the "[Desktop Entry]" line. Any other group header turns this off
    // again, so the Name of a later group cannot replace the main one.
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A line is split at its first "=", so a value may itself contain one. Lines with no "="
        // or with nothing before it are passed over. A translated key such as "Name[de]" is kept
        // under its full name, apart from "Name".
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); inMainGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// Each element's text and attributes by its path, "component/releases/release@version"; where
// an element repeats, its first occurrence.
QMap<QString, QString> xmlFields(const QString &path)
{
    QMap<QString, QString> fields;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    QXmlStreamReader xml(&file);
    // The names of the elements open at this point, outermost first. Joined with "/", they are the
    // path that the fields are stored under.
    QStringList elements;
    // The reader is also at its end after an error, so malformed XML stops the loop and is dealt
    // with below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            elements.append(xml.name().toString());
            const QString element = elements.join(QLatin1Char('/'));
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                fields.insert(element + QLatin1Char('@') + attribute.name().toString(),
                              attribute.value().toString());
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            // Whitespace between elements has been left out by now, so indentation never counts as
            // an element's text. Only the first text at a path is kept, so a translated name that
            // follows does not replace the plain one.
            const QString element = elements.join(QLatin1Char('/'));
            if (!fields.contains(element))
                fields.insert(element, xml.text().toString().trimmed());
        } else if (xml.isEndElement()) {
            // Each end tag takes off the name its start tag added, which keeps the path in step
            // with the nesting.
            elements.removeLast();
        }
    }
    // The fields read before the error stay in the map, so a caller has to look for "error" before
    // it relies on the others.
    if (xml.hasError())
        fields.insert(QStringLiteral("error"), xml.errorString());
    return fields;
}

// The icon file's image of the size asked for, as Qt decodes it for the window.
QImage icoImage(int size)
{
    QImageReader reader(QStringLiteral(QUORVANE_ICON_FILE), "ico");
    // The images are tried in file order until one has the right size. An image that fails to
    // decode comes back null with size 0x0, so it does not match and the search goes on.
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (image.size() == QSize(size, size))
            return image;
    }
    // A null image says that no image of this size was found; icons() checks for it before
    // comparing.
    return {};
}

} // namespace

// Qt Test runs initTestCase() before anything else, and it fills m_prefix with a real
// installation. The other tests only read that tree, so they do not depend on each other's order.
// If the installation fails, Qt Test runs none of them.
class tst_Install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void validators_data();
    void validators();
    void desktopEntry_data();
    void desktopEntry();
    void metainfo_data();
    void metainfo();
    void icons_data();
    void icons();

private:
    // The path must be relative, as the constants and iconPath() give it.
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // The prefix lasts as long as the test object, and the whole installed tree is removed with
    // it.
    QTemporaryDir m_prefix;
};

void tst_Install::initTestCase()
{
    QVERIFY2(m_prefix.isValid(), "a temporary prefix to install into");
    // cmake --install copies what the build folder already holds and does not build it, so the
    // project has to be built before this test runs. The configuration is named because one build
    // folder can hold several.
    const ProgramRun run = runProgram(QStringLiteral(QUORVANE_CMAKE),
                                      {QStringLiteral("--install"),
                                       QStringLiteral(QUORVANE_BUILD_DIR),
                                       QStringLiteral("--config"),
                                       QStringLiteral(QUORVANE_BUILD_CONFIG),
                                       QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(run.succeeded(),
             qPrintable(QStringLiteral("cmake --install into a fresh prefix succeeds: %1")
                            .arg(run.describe())));
}

// The second column is what the file's execute permission must be, so data files are checked for
// not having it.
void tst_Install::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << QStringLiteral("bin/quorvane") << true;
    QTest::newRow("desktop entry") << desktopEntryPath << false;
    QTest::newRow("16x16 icon") << iconPath(16) << false;
    QTest::newRow("32x32 icon") << iconPath(32) << false;
    QTest::newRow("metainfo") << metainfoPath << false;
}

void tst_Install::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(QStringLiteral("%1 is installed").arg(path)));
    // The comparison works both ways: a program without the execute permission fails, and so does
    // an icon or a text file with it.
    QVERIFY2(file.isExecutable() == executable,
             qPrintable(QStringLiteral("%1 is %2executable").arg(path, executable ? "" : "not ")));
}

// Each row is one command line with its own idea of an issue. The --no-net option keeps
// appstreamcli from checking web addresses, so the result does not depend on a network connection.
void tst_Install::validators_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // What in the program's output is an issue; its first group, where there is one, names it.
    QTest::addColumn<QString>("issue");
    // Names of issues to let pass, compared with the first group of the issue pattern. A pattern
    // with no group gives an empty name, so its row can tolerate nothing by name.
    QTest::addColumn<QStringList>("tolerated");

    // Every line desktop-file-validate prints is an error, a warning or a hint.
    QTest::newRow("desktop-file-validate")
        << QStringLiteral("desktop-file-validate") << QStringList{installed(desktopEntryPath)}
        << QStringLiteral("^.+$") << QStringList{};
    // Matches a severity letter, one word for the place, then the issue's name as the group. From
    // "W: some.id:3 some-tag" it captures "some-tag".
    const QString appstreamIssue = QStringLiteral(R"(^\s*[EWIP]: \S+ (\S+))");
    QTest::newRow("appstreamcli validate")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       installed(metainfoPath)}
        << appstreamIssue << QStringList{};
    // The component id keeps the program's name capitalised, as it stands in the menu entry's
    // file name and the icon's; only the pedantic check minds.
    QTest::newRow("appstreamcli validate --pedantic")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       QStringLiteral("--pedantic"), installed(metainfoPath)}
        << appstreamIssue << QStringList{QStringLiteral("cid-contains-uppercase-letter")};
    // The whole tree: the metainfo's launchable must name the installed menu entry.
    QTest::newRow("appstreamcli validate-tree")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                       m_prefix.path()}
        << appstreamIssue << QStringList{};
}

void tst_Install::validators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, issue);
    QFETCH(QStringList, tolerated);
    const ProgramRun run = runProgram(program, arguments);
    // With MultilineOption, ^ and $ match at every line of the output and not just at its two
    // ends. Without it, an issue below the first line would be missed.
    const QRegularExpression issueLine(issue, QRegularExpression::MultilineOption);
    QStringList issues;
    for (auto it = issueLine.globalMatch(run.output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!tolerated.contains(match.captured(1)))
            issues.append(match.captured(0));
    }
    // Both conditions are needed: a validator may print a warning and still exit with 0. One that
    // is not installed fails here too, since runProgram() then reports that it did not start.
    QVERIFY2(run.succeeded() && issues.isEmpty(),
             qPrintable(QStringLiteral("%1 %2 finds nothing to report%3, but: %4")
                            .arg(program, arguments.join(QLatin1Char(' ')),
                                 tolerated.isEmpty()
                                     ? QString()
                                     : QStringLiteral(" beyond ") + tolerated.join(", "),
                                 run.describe())));
}

// A null expected value asks only that the key is there and not empty; any other must match
// exactly.
void tst_Install::desktopEntry_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Type") << "Type" << "Application";
    QTest::newRow("Name") << "Name" << "Quorvane";
    // The installed program, found on the PATH, and the installed icons, found in the theme.
    QTest::newRow("Exec") << "Exec" << "quorvane";
    // A name for the icon theme to look up, without folder, size or extension. It has to equal the
    // base name of the files in iconPath().
    QTest::newRow("Icon") << "Icon" << "app.quorvane.Quorvane";
    QTest::newRow("Terminal") << "Terminal" << "false";
    // The closing semicolon is part of the value, since the text is compared whole.
    QTest::newRow("Categories") << "Categories" << "Game;Amusement;";
    // Any short text will do for the tooltip.
    QTest::newRow("Comment") << "Comment" << QString();
}

void tst_Install::desktopEntry()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QMap<QString, QString> keys = desktopEntryKeys(installed(desktopEntryPath));
    // isNull() and not isEmpty(): QString() is null but "" is not, so a row that expected an empty
    // text would still go to the exact comparison below.
    if (expected.isNull()) {
        QVERIFY2(!keys.value(key).isEmpty(),
                 qPrintable(QStringLiteral("the desktop entry has a %1").arg(key)));
        return;
    }
    QVERIFY2(keys.value(key) == expected,
             qPrintable(QStringLiteral("the desktop entry says %1=%2, not \"%3\"")
                            .arg(key, expected, keys.value(key, QStringLiteral("(nothing)")))));
}

// Fields are written as xmlFields() stores them: a path of element names, with "@" before an
// attribute.
void tst_Install::metainfo_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("type") << "component@type" << "desktop-application";
    QTest::newRow("id") << "component/id" << "app.quorvane.Quorvane";
    QTest::newRow("name") << "component/name" << "Quorvane";
    QTest::newRow("metadata licence") << "component/metadata_license" << "CC0-1.0";
    QTest::newRow("launchable type") << "component/launchable@type" << "desktop-id";
    // This is the file name at the end of desktopEntryPath, so the two have to change together.
    QTest::newRow("launchable") << "component/launchable" << "app.quorvane.Quorvane.desktop";
    QTest::newRow("content rating") << "component/content_rating@type" << "oars-1.1";
    // The same version text that the FileVersion and ProductVersion rows in
    // tst_windowsresource.cpp expect.
    QTest::newRow("release") << "component/releases/release@version" << "1.00";
}

void tst_Install::metainfo()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QMap<QString, QString> fields = xmlFields(installed(metainfoPath));
    // Checked first, because a field read before the point of the error could match and hide that
    // the file is broken.
    QVERIFY2(!fields.contains(QStringLiteral("error")),
             qPrintable(QStringLiteral("the metainfo is well-formed XML: %1")
                            .arg(fields.value(QStringLiteral("error")))));
    QVERIFY2(fields.value(field) == expected,
             qPrintable(QStringLiteral("the metainfo's %1 is \"%2\", not \"%3\"")
                            .arg(field, expected, fields.value(field, QStringLiteral("(nothing)")))));
}

void tst_Install::icons_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16x16") << 16;
    QTest::newRow("32x32") << 32;
}

// The expected image comes from the built icon file and not from a drawing made here, so the test
// ties the installed PNG to the icon the window uses.
void tst_Install::icons()
{
    QFETCH(int, size);
    const QImage expected = icoImage(size);
    QVERIFY2(!expected.isNull(),
             qPrintable(QStringLiteral("Qt decodes a %1x%1 image from the built icon.ico").arg(size)));
    // An icon that is missing or is not a PNG loads as a null image.
    const QString difference = imageDifference(QImage(installed(iconPath(size)), "PNG"), expected);
    QVERIFY2(difference.isEmpty(),
             qPrintable(QStringLiteral("the installed %1x%1 icon is the icon file's image of that "
                                       "size, pixel for pixel, but %2")
                            .arg(size)
                            .arg(difference)));
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
