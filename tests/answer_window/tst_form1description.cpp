/*
 * Checks the window as it stands after start-up against geometry, colours, fonts, captions and
 * z-order written out as plain values. Each check builds its own Form1Harness, so a control hidden
 * or a caption changed in one does not reach the next. Most of them only read properties; those on
 * z-order, the answer label and the tab order change the form or send it keys, then read it again.
 * geometry_data() feeds geometry() one control per row.
 */
#include "answer_window/answertable.h"
#include "tests/support/form1harness.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

namespace {

// Gives the place of element k in a grid filled row by row, for k from 0 to 15: k = 6 has column 6
// % 4 = 2 and row 6 / 4 = 1, so it lies at (496, 128).
QRect frameStoreRect(int k)
{
    // Columns from 4080, 5760, 7440, 9120 twips; rows from 240, 1920, 3600, 5280.
    const int columns[] = {272, 384, 496, 608};
    // A pixel is 15 twips here: 240 / 15 = 16, as 4080 / 15 = 272 above.
    const int rows[] = {16, 128, 240, 352};
    return QRect(columns[k % 4], rows[k / 4], 104, 104);
}

} // namespace

class tst_Form1Description : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void geometry_data();
    void geometry();
    void frameStoreLiesOutOfSight();
    void buttons();
    void labels();
    void pictureBoxes();
    void frontControlAtAPoint();
    void answerLabelGrowsDownward();
    void everyAnswerFitsTheLabelsWidth();
    void tabOrderReachesOnlyTheButtons();
};

void tst_Form1Description::window()
{
    Form1Harness h;
    Form1 &form = h.form();
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvane"));
    QCOMPARE(form.geometry(), QRect(75, 155, 169, 240));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(form.minimumSize(), QSize(169, 240));
    QCOMPARE(form.maximumSize(), QSize(169, 240));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY2(!(flags & Qt::WindowMinimizeButtonHint), "no minimise box");
    QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), "no maximise box");
    QVERIFY2(flags & Qt::WindowCloseButtonHint, "a close box");
    QVERIFY2(flags & Qt::WindowSystemMenuHint, "a system menu");
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0x00, 0x40, 0x40));
    // availableSizes() lists the pixmaps the icon holds, so a size that could only be had by
    // scaling another does not count.
    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    QVERIFY2(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)),
             "the window icon carries its 16 and 32 pixel images");
}

void tst_Form1Description::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("Command2") << "Command2" << QRect(63, 208, 98, 24);
    QTest::newRow("Command1") << "Command1" << QRect(7, 208, 52, 25);
    QTest::newRow("Question") << "Question" << QRect(8, 176, 153, 25);
    QTest::newRow("Label3") << "Label3" << QRect(88, 288, 57, 25);
    // Image3 and Image2 share one rectangle, so only the z-order and visibility decide which is
    // seen; frontControlAtAPoint() tests that.
    QTest::newRow("Image3") << "Image3" << QRect(8, 8, 153, 161);
    QTest::newRow("Image2") << "Image2" << QRect(8, 8, 153, 161);
    // Fifteen elements leave the last of the grid's sixteen places free; k = 14 lies at (496,
    // 352).
    for (int k = 0; k < 15; ++k) {
        const QString name = QStringLiteral("Image1(%1)").arg(k);
        QTest::newRow(qPrintable(name)) << name << frameStoreRect(k);
    }
}

void tst_Form1Description::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    Form1Harness h;
    // Asking for a plain QWidget lets one test read buttons, labels and picture boxes alike.
    QCOMPARE(h.control<QWidget>(name)->geometry(), rect);
}

void tst_Form1Description::frameStoreLiesOutOfSight()
{
    Form1Harness h;
    const QRect client = h.form().rect();
    // The client area is 240 pixels high and Label3 starts at y = 288, 48 pixels below its edge.
    QVERIFY2(!h.label3()->geometry().intersects(client), "Label3 lies below the client area");
    for (int k = 0; k < 15; ++k) {
        PictureBox *element = h.frameStore(k);
        // Even the leftmost column starts at x = 272, well past the client width of 169.
        QVERIFY2(!element->geometry().intersects(client),
                 qPrintable(QStringLiteral("Image1(%1) lies right of the client area").arg(k)));
        QCOMPARE(element->picture().size(), QSize(99, 97));
        QVERIFY(element->stretch());
        QCOMPARE(element->borderStyle(), BorderStyle::None);
    }
    // Images that share their data have equal cache keys, so differing keys show that the two
    // elements do not hold copies of one picture.
    QVERIFY2(h.frameStore(13)->picture().cacheKey() != h.frameStore(14)->picture().cacheKey(),
             "frames 13 and 14 are held by two elements, one picture each");
}

void tst_Form1Description::buttons()
{
    Form1Harness h;
    const struct
    {
        const char *name;
        const char *caption;
    } buttons[] = {{"Question", "Ask a Question"}, {"Command1", "End"},
                   {"Command2", "About Quorvane"}};
    for (const auto &b : buttons) {
        auto *button = h.control<QPushButton>(QString::fromLatin1(b.name));
        QCOMPARE(button->text(), QString::fromLatin1(b.caption));
        const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
        // The 8 pixels are kept for the button's edges: Command1, 52 wide, may hold a text of 44
        // at most.
        QVERIFY2(textWidth + 8 <= button->width(),
                 qPrintable(QStringLiteral("\"%1\" (%2 px) fits its %3 px button with room to spare")
                                .arg(button->text()).arg(textWidth).arg(button->width())));
        QVERIFY2(!button->isDefault() && !button->autoDefault(),
                 qPrintable(QStringLiteral("%1 is no default button").arg(b.name)));
        QVERIFY2(button->isEnabled(), b.name);
        // Qt takes a '&' in a button's text as the mark of a shortcut key.
        QVERIFY2(!button->text().contains(QLatin1Char('&')), "no caption defines an access key");
    }
    QCOMPARE(h.control<QPushButton>(QStringLiteral("Command1"))->palette().color(QPalette::Button),
             QColor(0x00, 0x80, 0x80));
}

void tst_Form1Description::labels()
{
    Form1Harness h;
    Label *label1 = h.label1();
    QCOMPARE(label1->caption(), QStringLiteral("0"));
    QVERIFY(!label1->visible());
    QCOMPARE(label1->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(label1->palette().color(QPalette::WindowText), QColor(0x00, 0xff, 0xff));
    QVERIFY(label1->autoFillBackground());
    QCOMPARE(label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(label1->wordWrap());
    QVERIFY(label1->autoSize());
    const QFont font = label1->font();
    if (font.family() == QLatin1String("Haettenschweiler")) {
        QCOMPARE(font.weight(), QFont::Weight(500));
    } else {
        // font() gives the family asked for and QFontInfo the one the system matched, so the
        // second comparison fails where the font is not installed.
        QCOMPARE(font.family(), QStringLiteral("Liberation Sans Narrow"));
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans Narrow"));
    }
    QCOMPARE(font.pointSizeF(), 9.75);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());

    QCOMPARE(h.label3()->caption(), QStringLiteral("Label3"));
    // visible() depends on the hidden flag, not on position, so a label outside the client area
    // still counts as shown.
    QVERIFY2(h.label3()->visible(), "Label3 is shown, only out of sight");
    QCOMPARE(h.label3()->font().family(), QApplication::font().family());
    QCOMPARE(h.label3()->font().pointSizeF(), defaultFontPointSize);
    QCOMPARE(label1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(h.label3()->focusPolicy(), Qt::NoFocus);
}

void tst_Form1Description::pictureBoxes()
{
    Form1Harness h;
    for (PictureBox *box : {h.image3(), h.image2()}) {
        QVERIFY(box->stretch());
        QCOMPARE(box->borderStyle(), BorderStyle::FixedSingle);
        QVERIFY(box->visible());
    }
    QCOMPARE(h.image3()->picture().size(), QSize(225, 225));
    QCOMPARE(h.shownFrame(), 0); // put there at start-up, unseen under the about picture
}

// Steps through the order Label1, Image3, Image2 by hiding what lies in front, as childAt() passes
// over hidden widgets. Both points lie inside the two picture boxes, which span x 8 to 160 and y 8
// to 168. Only (85, 70) is also in the label, which starts at (65, 64) and is 40 wide.
void tst_Form1Description::frontControlAtAPoint()
{
    Form1Harness h;
    Form1 &form = h.form();
    const QPoint insideLabel(85, 70);
    const QPoint displayArea(30, 150);
    QCOMPARE(form.childAt(displayArea), h.image3());
    QCOMPARE(form.childAt(insideLabel), h.image3());

    h.label1()->setVisible(true);
    QCOMPARE(form.childAt(insideLabel), h.label1());
    QCOMPARE(form.childAt(displayArea), h.image3());

    h.image3()->setVisible(false);
    QCOMPARE(form.childAt(insideLabel), h.label1());
    QCOMPARE(form.childAt(displayArea), h.image2());

    h.label1()->setVisible(false);
    QCOMPARE(form.childAt(insideLabel), h.image2());
}

void tst_Form1Description::answerLabelGrowsDownward()
{
    Form1Harness h;
    Label *label = h.label1();
    const int oneLine = label->height();
    QVERIFY2(oneLine > 0, "the label fits its one-line caption");

    // The label is still hidden, yet the new caption is laid out at once: liesInSight() looks at
    // geometry alone.
    label->setCaption(fallbackAnswer());
    QCOMPARE(label->pos(), QPoint(65, 64));
    QCOMPARE(label->width(), 40);
    QVERIFY2(label->height() >= 3 * oneLine, "a long answer wraps over several lines");

    // A short caption after a long one shows that the label also shrinks, back to the height
    // measured at the start.
    label->setCaption(answerText(1));
    QCOMPARE(label->pos(), QPoint(65, 64));
    QCOMPARE(label->width(), 40);
    QCOMPARE(label->height(), oneLine);
}

// Lines wrap between words, so a single word wider than the label's 40 pixels would not fit whole.
// Each word of the fallback and of the 17 answers is measured in the font the label uses.
void tst_Form1Description::everyAnswerFitsTheLabelsWidth()
{
    Form1Harness h;
    const QFontMetrics metrics(h.label1()->font());
    QStringList texts{fallbackAnswer()};
    for (int n = 1; n <= 17; ++n)
        texts << answerText(n);
    for (const QString &text : texts) {
        for (const QString &word : text.split(QLatin1Char(' '))) {
            QVERIFY2(metrics.horizontalAdvance(word) <= 40,
                     qPrintable(QStringLiteral("\"%1\" is %2 pixels wide in %3")
                                    .arg(word).arg(metrics.horizontalAdvance(word))
                                    .arg(QFontInfo(h.label1()->font()).family())));
        }
    }
}

void tst_Form1Description::tabOrderReachesOnlyTheButtons()
{
    Form1Harness h;
    QApplication::setActiveWindow(&h.form());
    QVERIFY(QTest::qWaitForWindowActive(&h.form()));
    // With no focus this gives an empty name, so the comparison fails and ends the test before a
    // key is sent to a null widget.
    auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    QCOMPARE(focused(), QStringLiteral("Question"));

    // From Question, four Tabs visit the three buttons and wrap round to Command1, where the
    // backward run then starts.
    const QStringList forward{"Command1", "Command2", "Question", "Command1"};
    for (const QString &next : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    const QStringList backward{"Question", "Command2", "Command1", "Question"};
    for (const QString &next : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), next);
    }
}

QTEST_MAIN(tst_Form1Description)
#include "tst_form1description.moc"
