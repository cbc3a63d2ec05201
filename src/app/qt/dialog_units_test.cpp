#include "app/qt/dialog_units.h"

#include <QFont>
#include <QtTest>

namespace zorvan::qt {

class DialogUnitsTest : public QObject {
  Q_OBJECT

 private slots:
  void mulDivRoundsHalvesAwayFromZero() {
    const struct {
      int a, b, c, expected;
    } kCases[] = {
        {333, 8, 4, 666},
        {266, 15, 8, 499},  // 498.75
        {3, 7, 4, 5},
        {2, 7, 4, 4},  // 5.25, 3.5
        {-3, 7, 4, -5},
        {-2, 7, 4, -4},  // -5.25, -3.5
        {1, 13, 8, 2},
        {-1, 13, 8, -2},  // 1.625
        {5, 3, -2, -8},
        {0, 9, 4, 0},                          // -7.5
        {1 << 20, 1 << 12, 1 << 10, 1 << 22},  // no overflow on the way
    };
    for (const auto& c : kCases) {
      QCOMPARE(mulDiv(c.a, c.b, c.c), c.expected);
    }
  }

  void rectanglesConvertEdgesSoNeighboursMeet() {
    const DialogBaseUnits units{7, 13};
    // 3 units across are 5.25 pixels: the second of two 3-unit controls side
    // by side spans 5 to 11 (10.5 rounded), one pixel wider than the first.
    QCOMPARE(dialogRect(units, 0, 0, 3, 3), QRect(0, 0, 5, 5));
    QCOMPARE(dialogRect(units, 3, 3, 3, 3), QRect(5, 5, 6, 5));
    QCOMPARE(dialogRect(units, 3, 3, 328, 224), QRect(5, 5, 574, 364));
    QCOMPARE(dialogRect(units, -3, -3, 1, 1), QRect(-5, -5, 1, 2));
  }

  void baseUnitsFollowTheFont() {
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const DialogBaseUnits a = dialogBaseUnits(QFontMetrics(small));
    const DialogBaseUnits b = dialogBaseUnits(QFontMetrics(large));
    QVERIFY(a.x > 0 && a.y > 0);
    QVERIFY(b.x > a.x && b.y > a.y);
    // The average is of the letters, rounded: never off by more than half a pixel.
    const QFontMetrics metrics(large);
    const double average = metrics.horizontalAdvance(QStringLiteral(
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           52.0;
    QVERIFY(qAbs(b.x - average) <= 0.5 + 1.0 / 52);
    QCOMPARE(b.y, metrics.height());
  }
};

}  // namespace zorvan::qt

QTEST_MAIN(zorvan::qt::DialogUnitsTest)
#include "dialog_units_test.moc"
