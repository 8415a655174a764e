#include "launcher/Background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace launcher {

QPixmap background(const QSize& size) {
  QPixmap picture(size);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width();
  const qreal h = size.height();

  // Evening sea: deep blue above, teal below.
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0.0, QColor(12, 32, 74));
  sky.setColorAt(0.55, QColor(18, 78, 112));
  sky.setColorAt(1.0, QColor(10, 110, 108));
  p.fillRect(picture.rect(), sky);

  // A low sun with its glow.
  QRadialGradient glow(QPointF(w * 0.28, h * 0.62), h * 0.45);
  glow.setColorAt(0.0, QColor(255, 214, 130, 200));
  glow.setColorAt(0.25, QColor(255, 170, 90, 90));
  glow.setColorAt(1.0, QColor(255, 170, 90, 0));
  p.fillRect(picture.rect(), glow);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 226, 160));
  p.drawEllipse(QPointF(w * 0.28, h * 0.62), h * 0.07, h * 0.07);

  // Islands: two dark hills on the horizon, and the darker sea below it.
  QPainterPath hills;
  hills.moveTo(0, h * 0.70);
  hills.cubicTo(w * 0.10, h * 0.52, w * 0.22, h * 0.56, w * 0.32, h * 0.70);
  hills.cubicTo(w * 0.40, h * 0.60, w * 0.52, h * 0.58, w * 0.62, h * 0.70);
  hills.closeSubpath();
  p.setBrush(QColor(8, 40, 52));
  p.drawPath(hills);
  QLinearGradient sea(0, h * 0.70, 0, h);
  sea.setColorAt(0.0, QColor(16, 70, 96));
  sea.setColorAt(1.0, QColor(6, 36, 58));
  p.fillRect(QRectF(0, h * 0.70, w, h * 0.30), sea);

  // Waves: thin light strokes over the water.
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 7; ++i) {
    const qreal y = h * (0.74 + i * 0.035);
    p.setPen(QPen(QColor(190, 230, 240, 70 - i * 8), 1.2));
    QPainterPath wave;
    wave.moveTo(0, y);
    for (qreal x = 0; x < w; x += w / 12) wave.quadTo(x + w / 24, y - 4, x + w / 12, y);
    p.drawPath(wave);
  }

  // The band that carries the buttons, on the right.
  QLinearGradient band(w * 0.68, 0, w, 0);
  band.setColorAt(0.0, QColor(0, 0, 0, 0));
  band.setColorAt(0.2, QColor(0, 20, 40, 150));
  band.setColorAt(1.0, QColor(0, 20, 40, 200));
  p.fillRect(QRectF(w * 0.68, 0, w * 0.32, h), band);

  // The system's name, top left.
  QFont title(QStringLiteral("Noto Sans CJK SC"));
  title.setPixelSize(int(h * 0.058));
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(255, 255, 255, 230));
  p.drawText(QRectF(w * 0.05, h * 0.03, w * 0.44, h * 0.12), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("岱屿企业综合管理系统"));
  p.setPen(QPen(QColor(255, 214, 130), 2));
  p.drawLine(QPointF(w * 0.05, h * 0.16), QPointF(w * 0.45, h * 0.16));
  p.end();
  return picture;
}

}  // namespace launcher
