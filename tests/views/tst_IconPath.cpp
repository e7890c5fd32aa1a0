/*
 * Checks the way from an icon's path text to its picture in two stages. parse() reads the text
 * into a painter path and compares its bounds, its fill rule and points that must lie inside or
 * outside. The picture tests then ask IconImageProvider for an image by an id made of a colour, a
 * slash and a key, and look at its size and pixels. Faulty input gives an empty path or a null
 * image in both stages, not a partial result.
 */
#include "tests/helpers/TestMain.h"
#include "views/images/IconImageProvider.h"
#include "views/images/IconPath.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

using Corvane::Views::IconImageProvider;
using Corvane::Views::IconPath;

using Points = QList<QPointF>;

// The icon set's path data as painter paths, and the placeholder pictures drawn from them.
class TestIconPath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<Points>("inside");
        QTest::addColumn<Points>("outside");
        // Spans x 2 to 6 and y 18 to 22. The first rows write this same square in different ways,
        // so they share its bounds, its centre and a point on either side.
        const QRectF square(2, 18, 4, 4);
        const Points centre{{4, 20}};
        const Points beside{{1, 20}, {7, 20}};
        QTest::newRow("absolute lines") << "M2 18 L6 18 L6 22 L2 22 Z" << square << centre << beside;
        // The opening m counts from the origin, then l4 0 leads to (6,18), l0 4 to (6,22) and l-4
        // 0 to (2,22).
        QTest::newRow("relative commands start at the current point") << "m2 18 l4 0 l0 4 l-4 0 z" << square << centre
                                                                      << beside;
        QTest::newRow("H and V, absolute and relative") << "M2 18 H6 v4 h-4 Z" << square << centre << beside;
        QTest::newRow("numbers repeat the command, lines after M") << "M2 18 6 18 6 22 2 22 Z" << square << centre
                                                                  << beside;
        // 6e0 is 6 and 2.2e1 is 22; in "22Z" the letter ends the number.
        QTest::newRow("commas, decimals and exponents") << "M2,18 L6e0,18 L6,2.2e1 L2.0,22Z" << square << centre
                                                        << beside;
        // The height is 30t(1-t), at most 7.5 where t is one half. The bounds must be those of the
        // curve, not of its control points at 10.
        QTest::newRow("a cubic curve") << "M0 0 C0 10 10 10 10 0 Z" << QRectF(0, 0, 10, 7.5) << Points{{5, 5}}
                                       << Points{{5, 8}};
        // Radius 11 around (12,12) reaches from 1 to 23. (12,1.5) is 10.5 from the centre and
        // inside; (2,2) is about 14.1 away and outside.
        QTest::newRow("two half arcs make a circle")
            << "M12 1 A11 11 0 1 0 12 23 A11 11 0 1 0 12 1 Z" << QRectF(1, 1, 22, 22) << Points{{12, 12}, {12, 1.5}}
            << Points{{2, 2}, {22, 22}};
        // The inner circle has radius 3. The centre lies within both circles and so counts as
        // outside, while (12,5), 7 from the centre, is in the ring.
        QTest::newRow("a ring filled even-odd has its hole")
            << "M12 1 A11 11 0 1 0 12 23 A11 11 0 1 0 12 1 Z M12 9 A3 3 0 1 1 12 15 A3 3 0 1 1 12 9 Z"
            << QRectF(1, 1, 22, 22) << Points{{12, 5}} << Points{{12, 12}};
        // The ends are 10 apart, which radius 1 cannot span, so it grows to 5: a half circle up to
        // y -5.
        QTest::newRow("radii too small for the chord are scaled up") << "M0 0 A1 1 0 0 1 10 0 Z" << QRectF(0, -5, 10, 5)
                                                                     << Points{{5, -2}} << Points{{5, 2}};
        // "0110" is read as the flags 0 and 1 and then the number 10.
        QTest::newRow("flags may touch the next number") << "M0 0 A5 5 0 0110 0 Z" << QRectF(0, -5, 10, 5)
                                                         << Points{{5, -2}} << Points{{5, 2}};
        // From here on a null rectangle stands for an empty path. What was read before the fault
        // is dropped too: "M2 18 L6" does not keep its start point.
        QTest::newRow("a command the set does not use: nothing") << "M0 0 Q5 5 10 0 Z" << QRectF() << Points{}
                                                                 << Points{};
        QTest::newRow("a missing number: nothing") << "M2 18 L6" << QRectF() << Points{} << Points{};
        QTest::newRow("numbers before any command: nothing") << "2 18 L6 18" << QRectF() << Points{} << Points{};
        QTest::newRow("an arc flag that is no 0 or 1: nothing") << "M0 0 A5 5 0 2 0 10 0" << QRectF() << Points{}
                                                               << Points{};
        QTest::newRow("numbers after Z: nothing") << "M0 0 L1 1 Z 4 4" << QRectF() << Points{} << Points{};
        QTest::newRow("empty data: nothing") << "" << QRectF() << Points{} << Points{};
    }
    void parse()
    {
        QFETCH(QString, data);
        QFETCH(QRectF, bounds);
        QFETCH(Points, inside);
        QFETCH(Points, outside);
        const QPainterPath path = IconPath::parse(data);
        if (bounds.isNull()) {
            QVERIFY(path.isEmpty());
            return;
        }
        // Painter paths hold arcs as cubic curves, which only come close to a circle, hence the
        // tolerance.
        const QRectF found = path.boundingRect();
        QVERIFY2(std::abs(found.left() - bounds.left()) < 0.05 && std::abs(found.top() - bounds.top()) < 0.05
                     && std::abs(found.width() - bounds.width()) < 0.05
                     && std::abs(found.height() - bounds.height()) < 0.05,
                 qPrintable(QStringLiteral("%1 %2 %3 x %4").arg(found.x()).arg(found.y()).arg(found.width()).arg(found.height())));
        // contains() below goes by this rule, and the ring's hole is tested through it.
        QCOMPARE(path.fillRule(), Qt::OddEvenFill);
        for (const QPointF& point : inside)
            QVERIFY2(path.contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        for (const QPointF& point : outside)
            QVERIFY2(!path.contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    // The radio placeholder at 48 px in the colour asked for: the ring filled, its hole and the
    // corners clear.
    void placeholderPicture()
    {
        IconImageProvider provider;
        QSize size;
        // The colour is written without a leading #. The size comes back through the pointer as
        // well as in the image.
        const QImage image = provider.requestImage(QStringLiteral("ff8000/ic_placeholder_radioStation"), &size, QSize(48, 48));
        QCOMPARE(size, QSize(48, 48));
        QCOMPARE(image.size(), QSize(48, 48));
        // This pixel lies well within the ring, away from its smoothed edges, so the colour must
        // match exactly.
        QCOMPARE(image.pixelColor(24, 10), QColor(0xff, 0x80, 0x00));
        QCOMPARE(image.pixelColor(24, 24).alpha(), 0);
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
    }

    // An invalid size in the last column stands for no picture. The second row also shows that
    // eight colour digits are taken as well as six, and that a size that is not square is kept.
    void pictureRequests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("made");
        QTest::newRow("no size asked: 48 x 48") << "ffffff/ic_placeholder_podcast" << QSize() << QSize(48, 48);
        QTest::newRow("the size asked") << "80ffffff/ic_placeholder_podcast" << QSize(20, 30) << QSize(20, 30);
        QTest::newRow("an unknown key: no picture") << "ffffff/ic_none" << QSize(48, 48) << QSize();
        QTest::newRow("no colour: no picture") << "ic_placeholder_podcast" << QSize(48, 48) << QSize();
        QTest::newRow("a colour that is none: no picture") << "zz/ic_placeholder_podcast" << QSize(48, 48) << QSize();
    }
    void pictureRequests()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, made);
        IconImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(id, &size, requested);
        // An invalid QSize is -1 x -1, but a null image reports 0 x 0, so the expected size is
        // mapped before comparing.
        QCOMPARE(image.size(), made.isValid() ? made : QSize(0, 0));
        QCOMPARE(image.isNull(), !made.isValid());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestIconPath)

#include "tst_IconPath.moc"
