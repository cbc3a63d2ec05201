// Draws the window icon of the bot in its three sizes: a light grey speech
// bubble with three dots on a brown tile, the window's own colours. The 16
// and 32 pixel images keep to 16 colours and the 48 pixel one to 256, so they
// stay crisp where small icons are shown.
//
// Usage: zorvan_draw_icon <folder>; writes zorvan-16.png, zorvan-32.png and
// zorvan-48.png there.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QVector>
#include <cstdio>

namespace {

const QColor kBrown(134, 62, 34);
const QColor kDarkBrown(80, 34, 16);
const QColor kGrey(200, 200, 200);
const QColor kWhite(240, 240, 240);

// The picture on a 48 × 48 grid, drawn at size pixels.
QImage drawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 48.0, size / 48.0);

  // The tile.
  painter.setPen(QPen(kDarkBrown, 2));
  painter.setBrush(kBrown);
  painter.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);

  // The bubble, its tail pointing down to the left.
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(6, 8, 36, 24), 10, 10);
  QPainterPath tail;
  tail.moveTo(12, 28);
  tail.lineTo(9, 41);
  tail.lineTo(23, 30);
  tail.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGrey);
  painter.drawPath(bubble.united(tail));

  // Three dots: the bot is talking.
  painter.setBrush(kBrown);
  for (int i = 0; i < 3; ++i) painter.drawEllipse(QRectF(12 + i * 9.0, 16, 6, 6));
  painter.end();
  return image;
}

// A palette of colourCount entries: transparency, then even steps between
// the colours of the picture, so the anti-aliased edges keep their shades.
QVector<QRgb> iconPalette(int colourCount) {
  const QColor ramps[][2] = {{kBrown, kGrey}, {kDarkBrown, kBrown}, {kGrey, kWhite}};
  const int steps = (colourCount - 1) / 3;
  QVector<QRgb> palette = {qRgba(0, 0, 0, 0)};
  for (const auto& ramp : ramps) {
    for (int i = 0; i < steps; ++i) {
      const double t = steps == 1 ? 0.0 : double(i) / (steps - 1);
      const auto mix = [&](int a, int b) { return int(a + (b - a) * t + 0.5); };
      palette.push_back(qRgb(mix(ramp[0].red(), ramp[1].red()),
                             mix(ramp[0].green(), ramp[1].green()),
                             mix(ramp[0].blue(), ramp[1].blue())));
    }
  }
  return palette;
}

// The picture drawn large and scaled down smoothly, then reduced to
// colourCount colours, transparency included.
QImage iconImage(int size, int colourCount) {
  const QImage large =
      drawIcon(size * 4).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return large.convertToFormat(QImage::Format_Indexed8, iconPalette(colourCount),
                               Qt::ThresholdDither | Qt::ThresholdAlphaDither);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zorvan_draw_icon <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const struct {
    int size;
    int colours;
  } kImages[] = {{16, 16}, {32, 16}, {48, 256}};
  for (const auto& image : kImages) {
    const QString path = folder + QString("/zorvan-%1.png").arg(image.size);
    if (!iconImage(image.size, image.colours).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
