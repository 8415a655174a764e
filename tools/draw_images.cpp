// Draws the navigation panel's pictures (page backgrounds and tile pictures) into this folder.
// Not part of the build; run it again after changing a drawing:
//   g++ -std=c++20 -fPIC draw_images.cpp -o /tmp/draw_images $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw_images src/shell/images
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace {

// Renders pictures off screen with QPainter and writes each one as a PNG, stopping the run if a
// write fails. Glyph functions paint in fixed 100-unit coordinates and take most colours from a
// Tone, so drawIcon and watermark place and size them purely by moving and scaling the painter.
// Pages, watermarks and tile pictures each get a fresh image, paint it back to front, end the
// painter and hand the image to save. main must create the QGuiApplication before text is drawn
// and set outDir before the first save, because save builds its path from that shared variable.
QString outDir;
// This is a request, not a guarantee: where the family is not installed Qt substitutes another
// font, and the Chinese text and the ¥ signs come out with different shapes and widths.
const QString kFont = QStringLiteral("Noto Sans CJK SC");

// One colour family: main fills the body of a glyph, light serves pale areas and the halo behind
// an icon, and dark serves outlines, accents and the badge when no badge colour is given.
struct Tone {
  QColor main, light, dark;
};
const Tone kBlue{QColor("#4A8FE0"), QColor("#DCEAFB"), QColor("#2F6DB8")};
const Tone kOrange{QColor("#F2994A"), QColor("#FDEBD9"), QColor("#C96F22")};
const Tone kGreen{QColor("#43B581"), QColor("#DDF3E8"), QColor("#2A8A5C")};
const Tone kPurple{QColor("#8F7BD6"), QColor("#ECE8FA"), QColor("#6651B5")};
const Tone kTeal{QColor("#2FA7A0"), QColor("#D9F1EF"), QColor("#1D7C76")};
const Tone kIndigo{QColor("#5B6CC8"), QColor("#E3E6F7"), QColor("#3C4A9E")};
const Tone kCoral{QColor("#EB6E6E"), QColor("#FBE3E3"), QColor("#C44B4B")};
const QColor kYellow("#F4C150"), kYellowD("#D39A22"), kBrown("#DDA868"), kBrownL("#EFC894"), kBrownD("#B47B3E");
const QColor kInk("#3D4A5C"), kGrey("#B9C2CD"), kPaper("#FBFCFE"), kLine("#D5DCE5");

// The round cap matters beyond looks: strokes reach w/2 past their end points, and a single
// drawPoint comes out as a round dot, which the Alert badge uses.
QPen pen(const QColor& c, qreal w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Every glyph draws in a 100 x 100 box.
using Glyph = std::function<void(QPainter&, const Tone&)>;

// The sheet is one path with its top right corner cut from (64, 8) to (80, 24). The fold triangle
// is painted afterwards on that same edge with the same outline pen, so the two meet without a
// gap.
void doc(QPainter& p, const Tone& t) {
  QPainterPath s;
  s.moveTo(24, 8);
  s.lineTo(64, 8);
  s.lineTo(80, 24);
  s.lineTo(80, 92);
  s.lineTo(24, 92);
  s.closeSubpath();
  p.setPen(pen(t.dark, 3));
  p.setBrush(kPaper);
  p.drawPath(s);
  p.setBrush(t.light);
  QPainterPath fold;
  fold.moveTo(64, 8);
  fold.lineTo(64, 24);
  fold.lineTo(80, 24);
  fold.closeSubpath();
  p.drawPath(fold);
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  p.drawRoundedRect(QRectF(32, 30, 30, 8), 3, 3);
  p.setBrush(kGrey);
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(32, 46 + i * 11, i == 3 ? 24 : 40, 5), 2.5, 2.5);
}

void cart(QPainter& p, const Tone& t) {
  p.setPen(pen(kInk, 5));
  // The handle and frame form an open path, and drawPath would fill it as if it were closed, so
  // the brush has to be off here.
  p.setBrush(Qt::NoBrush);
  QPainterPath h;
  h.moveTo(8, 22);
  h.lineTo(20, 22);
  h.lineTo(30, 68);
  h.lineTo(80, 68);
  p.drawPath(h);
  QPainterPath b;
  b.moveTo(23, 32);
  b.lineTo(90, 32);
  b.lineTo(82, 58);
  b.lineTo(29, 58);
  b.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  p.drawPath(b);
  p.setPen(pen(QColor(255, 255, 255, 170), 3));
  for (int x : {42, 56, 70}) p.drawLine(QLineF(x, 36, x - 1, 54));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(36, 82), 7, 7);
  p.drawEllipse(QPointF(74, 82), 7, 7);
}

void truck(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  p.drawRoundedRect(QRectF(6, 26, 56, 44), 4, 4);
  p.setBrush(t.dark);
  QPainterPath cab;
  cab.moveTo(64, 38);
  cab.lineTo(82, 38);
  cab.lineTo(94, 54);
  cab.lineTo(94, 70);
  cab.lineTo(64, 70);
  cab.closeSubpath();
  p.drawPath(cab);
  p.setBrush(QColor(255, 255, 255, 220));
  QPainterPath win;
  win.moveTo(70, 43);
  win.lineTo(80, 43);
  win.lineTo(88, 54);
  win.lineTo(70, 54);
  win.closeSubpath();
  p.drawPath(win);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawRoundedRect(QRectF(12, 32, 44, 8), 3, 3);
  p.setBrush(kInk);
  // Wheels come after the body and cab because they overlap them: they span y = 64 to 84 while the
  // bodywork ends at 70. The smaller grey hubs then go on top.
  for (qreal x : {24.0, 78.0}) p.drawEllipse(QPointF(x, 74), 10, 10);
  p.setBrush(QColor("#E8ECF1"));
  for (qreal x : {24.0, 78.0}) p.drawEllipse(QPointF(x, 74), 4, 4);
}

// Draws a coin lying flat, seen at a slant: the height is 0.42 of the width, so r = 24 gives a
// vertical radius of about 10.
void coin(QPainter& p, QPointF c, qreal r) {
  p.setPen(pen(kYellowD, 3));
  p.setBrush(kYellow);
  p.drawEllipse(c, r, r * 0.42);
}

void coins(QPainter& p, const Tone&) {
  // Stacks from the bottom up, at y = 80, 69, 58 and 47. Each coin covers the upper part of the
  // one below and leaves its front rim showing; the reverse order would hide the stacking.
  for (int i = 0; i < 4; ++i) coin(p, QPointF(36, 80 - i * 11), 24);
  for (int i = 0; i < 2; ++i) coin(p, QPointF(68, 82 - i * 11), 22);
  p.setPen(pen(kYellowD, 3));
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(64, 36), 24, 24);
  p.setPen(pen(QColor("#FFF3D1"), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(64, 36), 17, 17);
  QFont f(kFont);
  // A pixel size follows the painter's scale and ignores screen DPI, so the sign keeps its
  // proportion to the coin at every icon size. A point size would not.
  f.setPixelSize(24);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kYellowD);
  p.drawText(QRectF(40, 12, 48, 48), Qt::AlignCenter, QStringLiteral("¥"));
}

void cash(QPainter& p, const Tone& t) {
  for (int i = 0; i < 2; ++i) {
    // The second note lies at (18, 40), 74 x 42, over the first, so its centre is (55, 61). The
    // circle, the ¥ box and the side dots below are placed around that point and must move with
    // it.
    QRectF r(10 + i * 8, 26 + i * 14, 74, 42);
    p.setPen(pen(t.dark, 3));
    p.setBrush(i == 0 ? t.light : t.main);
    p.drawRoundedRect(r, 5, 5);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(QPointF(55, 61), 12, 12);
  QFont f(kFont);
  f.setPixelSize(16);
  f.setBold(true);
  p.setFont(f);
  p.setPen(t.dark);
  p.drawText(QRectF(43, 49, 24, 24), Qt::AlignCenter, QStringLiteral("¥"));
  p.setBrush(QColor(255, 255, 255, 160));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(28, 61), 4, 4);
  p.drawEllipse(QPointF(82, 61), 4, 4);
}

// Three faces share the corner (50, 46), which makes the flat shapes read as a solid box. The
// colours are fixed browns, so the tone passed in shows only in the halo and the default badge
// colour.
void box(QPainter& p, const Tone&) {
  QPainterPath top;
  top.moveTo(50, 14);
  top.lineTo(88, 30);
  top.lineTo(50, 46);
  top.lineTo(12, 30);
  top.closeSubpath();
  QPainterPath left;
  left.moveTo(12, 30);
  left.lineTo(50, 46);
  left.lineTo(50, 90);
  left.lineTo(12, 74);
  left.closeSubpath();
  QPainterPath right;
  right.moveTo(88, 30);
  right.lineTo(50, 46);
  right.lineTo(50, 90);
  right.lineTo(88, 74);
  right.closeSubpath();
  p.setPen(pen(kBrownD, 2.5));
  p.setBrush(kBrownL);
  p.drawPath(top);
  p.setBrush(kBrown);
  p.drawPath(left);
  p.setBrush(QColor("#CF9656"));
  p.drawPath(right);
  p.setPen(pen(QColor(255, 255, 255, 170), 5));
  // The tape runs between the midpoints of two opposite top edges, from (31, 22) to (69, 38), then
  // drops down the right face. Moving a corner of the lid means recomputing these points.
  p.drawLine(QLineF(31, 22, 69, 38));
  p.drawLine(QLineF(69, 38, 69, 56));
}

void warehouse(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.light);
  p.drawRect(QRectF(16, 40, 68, 50));
  p.setBrush(t.main);
  QPainterPath roof;
  roof.moveTo(6, 44);
  roof.lineTo(50, 12);
  roof.lineTo(94, 44);
  roof.lineTo(86, 50);
  roof.lineTo(50, 24);
  roof.lineTo(14, 50);
  roof.closeSubpath();
  p.drawPath(roof);
  p.setBrush(t.dark);
  p.drawRect(QRectF(32, 56, 36, 34));
  p.setPen(pen(QColor(255, 255, 255, 150), 2.5));
  // Door slats at y = 62, 69, 76 and 83, inset two units from the sides so they stay within the
  // door.
  for (int i = 0; i < 4; ++i) p.drawLine(QLineF(34, 62 + i * 7, 66, 62 + i * 7));
}

void clipboard(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  p.drawRoundedRect(QRectF(18, 12, 64, 82), 8, 8);
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(25, 22, 50, 64), 4, 4);
  p.setBrush(t.dark);
  p.drawRoundedRect(QRectF(36, 6, 28, 14), 5, 5);
  for (int i = 0; i < 3; ++i) {
    const qreal y = 36 + i * 16;
    // The ticks stay green whatever tone is passed in; only the board and the clip follow the
    // tone.
    p.setPen(pen(kGreen.main, 3.5));
    p.drawLine(QLineF(31, y, 35, y + 4));
    p.drawLine(QLineF(35, y + 4, 42, y - 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(47, y - 3, 22, 6), 3, 3);
  }
}

// Walks round the circle in 16 steps of 22.5 degrees, alternating radius 42 (tooth) and 33 (gap).
// Each step covers about 10.2 degrees either side of its middle, and the roughly 2 degrees left
// between steps become the sloping tooth flanks.
void gear(QPainter& p, const Tone& t) {
  QPainterPath g;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    const qreal a0 = (i * M_PI) / teeth - M_PI / (teeth * 2.2);
    const qreal a1 = (i * M_PI) / teeth + M_PI / (teeth * 2.2);
    const qreal r = (i % 2 == 0) ? 42 : 33;
    const QPointF p0(50 + r * qCos(a0), 50 + r * qSin(a0));
    const QPointF p1(50 + r * qCos(a1), 50 + r * qSin(a1));
    if (i == 0)
      g.moveTo(p0);
    else
      g.lineTo(p0);
    g.lineTo(p1);
  }
  g.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  p.drawPath(g);
  // The hub is a white disc, not a hole, so whatever lies behind the gear does not show through
  // it.
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(50, 50), 14, 14);
}

void factory(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.dark);
  // The chimney is painted before the building so that the roof hides its lower end.
  p.drawRect(QRectF(70, 12, 12, 40));
  QPainterPath b;
  b.moveTo(8, 90);
  b.lineTo(8, 44);
  b.lineTo(30, 30);
  b.lineTo(30, 44);
  b.lineTo(52, 30);
  b.lineTo(52, 44);
  b.lineTo(74, 30);
  b.lineTo(92, 40);
  b.lineTo(92, 90);
  b.closeSubpath();
  p.setBrush(t.main);
  p.drawPath(b);
  p.setBrush(QColor(255, 255, 255, 210));
  for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(16 + i * 24, 56, 14, 12), 2, 2);
  p.setBrush(t.dark);
  p.drawRect(QRectF(40, 74, 20, 16));
  p.setBrush(QColor("#CDD5DF"));
  p.drawEllipse(QPointF(80, 8), 7, 5);
}

void calendar(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.setPen(pen(t.dark, 3));
  p.drawRoundedRect(QRectF(12, 16, 76, 74), 8, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  QPainterPath top;
  top.addRoundedRect(QRectF(12, 16, 76, 22), 8, 8);
  top.addRect(QRectF(12, 28, 76, 10));
  // The added rectangle squares off the band's lower corners, but it overlaps the rounded one from
  // y = 28 to 38. Under the path's default odd-even fill that overlap would be left empty;
  // simplified() merges both into one outline first.
  p.drawPath(top.simplified());
  p.setBrush(t.dark);
  p.drawRoundedRect(QRectF(28, 8, 8, 18), 4, 4);
  p.drawRoundedRect(QRectF(64, 8, 8, 18), 4, 4);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      p.setBrush(r == 1 && c == 2 ? t.main : kGrey);
      p.drawRoundedRect(QRectF(20 + c * 16, 46 + r * 14, 10, 8), 2, 2);
    }
}

void barchart(QPainter& p, const Tone& t) {
  p.setPen(pen(kInk, 4));
  p.drawLine(QLineF(12, 10, 12, 88));
  p.drawLine(QLineF(12, 88, 92, 88));
  p.setPen(Qt::NoPen);
  const qreal h[] = {30, 52, 40, 66};
  for (int i = 0; i < 4; ++i) {
    // The last and tallest bar is dark; the others alternate between a lightened main colour and
    // main itself. Bars stand on y = 84, just above the axis at 88, so a height of 66 starts at y
    // = 18.
    p.setBrush(i == 3 ? t.dark : (i % 2 ? t.main : QColor(t.main.lighter(125))));
    p.drawRoundedRect(QRectF(22 + i * 18, 84 - h[i], 13, h[i]), 3, 3);
  }
}

// Qt counts pie angles in sixteenths of a degree, from three o'clock, with positive spans
// anticlockwise. The main slice runs clockwise from 90 to -40 and the yellow one on to -120. The
// dark one runs anticlockwise from 90 to 160, shifted a little, leaving 80 degrees of the light
// disc.
void piechart(QPainter& p, const Tone& t) {
  const QRectF r(10, 12, 76, 76);
  p.setPen(Qt::NoPen);
  p.setBrush(t.light);
  p.drawEllipse(r);
  p.setBrush(t.main);
  p.drawPie(r, 90 * 16, -130 * 16);
  p.setBrush(t.dark);
  p.drawPie(r.translated(6, -4), 90 * 16, 70 * 16);
  p.setBrush(kYellow);
  p.drawPie(r, -40 * 16, -80 * 16);
}

void linechart(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.light);
  p.drawRoundedRect(QRectF(6, 10, 88, 80), 8, 8);
  QPolygonF pts{{16, 74}, {34, 56}, {50, 64}, {66, 38}, {84, 24}};
  p.setPen(pen(t.main, 5));
  p.drawPolyline(pts);
  p.setPen(Qt::NoPen);
  p.setBrush(t.dark);
  for (const QPointF& q : pts) p.drawEllipse(q, 5, 5);
}

// Coordinates are centred on `at`, with x from -30 to 30, so a figure can be placed and scaled
// about its middle. The save and restore pair keeps one figure's transform from carrying over to
// the next, which people() relies on.
void person(QPainter& p, const Tone& t, QPointF at = {50, 50}, qreal s = 1.0) {
  p.save();
  p.translate(at);
  p.scale(s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  QPainterPath body;
  body.moveTo(-30, 42);
  body.cubicTo(-30, 12, -16, 4, 0, 4);
  body.cubicTo(16, 4, 30, 12, 30, 42);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor("#F6D2B3"));
  p.drawEllipse(QPointF(0, -18), 17, 17);
  p.setBrush(kInk);
  QPainterPath hair;
  hair.moveTo(-17, -20);
  hair.cubicTo(-16, -40, 16, -40, 17, -20);
  hair.cubicTo(8, -28, -8, -28, -17, -20);
  p.drawPath(hair);
  p.restore();
}

// person cannot be stored as a Glyph itself, since default arguments are lost through a function
// pointer; this wrapper supplies the two-argument form.
void personGlyph(QPainter& p, const Tone& t) { person(p, t, {50, 52}, 1.0); }

void people(QPainter& p, const Tone& t) {
  // The figure behind goes first, in a muted tone built from the light colour, so that the front
  // one overlaps it.
  person(p, Tone{t.light.darker(112), t.light, t.dark}, {66, 52}, 0.82);
  person(p, t, {40, 56}, 0.9);
}

void pin(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.light);
  QPolygonF map{{8, 70}, {34, 60}, {62, 70}, {92, 60}, {92, 90}, {62, 98}, {34, 90}, {8, 98}};
  p.drawPolygon(map);
  p.setBrush(t.light.darker(110));
  // Darkens the middle panel so the sheet looks folded. Its four corners repeat points of the map
  // outline above and must be changed along with them.
  p.drawPolygon(QPolygonF{{34, 60}, {62, 70}, {62, 98}, {34, 90}});
  QPainterPath pinp;
  pinp.moveTo(50, 84);
  pinp.cubicTo(34, 62, 26, 50, 26, 36);
  // Starts at 180 degrees, exactly the current point (26, 36), and sweeps clockwise over the top
  // to (74, 36). The curves on either side meet it there and run down to the tip at (50, 84).
  pinp.arcTo(QRectF(26, 12, 48, 48), 180, -180);
  pinp.cubicTo(74, 50, 66, 62, 50, 84);
  // The marker is coral for any tone; the tone colours only the map under it.
  p.setBrush(kCoral.main);
  p.drawPath(pinp);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(50, 36), 9, 9);
}

void tag(QPainter& p, const Tone& t) {
  QPainterPath g;
  g.moveTo(50, 8);
  g.lineTo(88, 8);
  g.lineTo(92, 12);
  g.lineTo(92, 50);
  g.lineTo(48, 94);
  g.lineTo(6, 52);
  g.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(t.main);
  p.drawPath(g);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(74, 26), 7, 7);
  p.setPen(pen(QColor(255, 255, 255, 200), 5));
  p.drawLine(QLineF(34, 56, 52, 38));
  p.drawLine(QLineF(42, 64, 60, 46));
}

void clockGlyph(QPainter& p, const Tone& t) {
  p.setPen(pen(t.dark, 5));
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(50, 52), 38, 38);
  p.setPen(pen(t.main, 3));
  // Twelve marks, 30 degrees apart, each from radius 30 to 34 around (50, 52), inside the face of
  // radius 38.
  for (int i = 0; i < 12; ++i) {
    const qreal a = i * M_PI / 6;
    p.drawLine(QLineF(50 + 30 * qCos(a), 52 + 30 * qSin(a), 50 + 34 * qCos(a), 52 + 34 * qSin(a)));
  }
  p.setPen(pen(kInk, 5));
  p.drawLine(QLineF(50, 52, 50, 28));
  p.drawLine(QLineF(50, 52, 68, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(kCoral.main);
  // Painted last so the hub covers the joint where the two hands start.
  p.drawEllipse(QPointF(50, 52), 5, 5);
}

void magnifier(QPainter& p, const Tone& t) {
  p.setPen(pen(kInk, 10));
  // The handle starts about where the rim lies on the diagonal, 42 + 28 x 0.707, or roughly 62. It
  // is painted first so that the ring covers its blunt end.
  p.drawLine(QLineF(62, 62, 88, 88));
  p.setPen(pen(t.dark, 6));
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(QPointF(42, 42), 28, 28);
  p.setPen(pen(t.light.darker(105), 5));
  p.setBrush(Qt::NoBrush);
  // A glint inside the lens: a 70 degree arc from 100 to 170 degrees, which is the upper left.
  p.drawArc(QRectF(24, 24, 36, 36), 100 * 16, 70 * 16);
}

void tree(QPainter& p, const Tone& t) {
  p.setPen(pen(kGrey.darker(115), 4));
  p.drawLine(QLineF(50, 30, 50, 46));
  p.drawLine(QLineF(20, 46, 80, 46));
  p.drawLine(QLineF(20, 46, 20, 62));
  p.drawLine(QLineF(50, 46, 50, 62));
  p.drawLine(QLineF(80, 46, 80, 62));
  p.setPen(Qt::NoPen);
  p.setBrush(t.dark);
  p.drawRoundedRect(QRectF(32, 8, 36, 24), 5, 5);
  p.setBrush(t.main);
  // The boxes are 28 wide, so their centres fall at x = 20, 50 and 80, where the three connector
  // lines come down. Changing a left edge means moving its line as well.
  for (qreal x : {6.0, 36.0, 66.0}) p.drawRoundedRect(QRectF(x, 62, 28, 22), 5, 5);
  p.setBrush(QColor(255, 255, 255, 190));
  p.drawRoundedRect(QRectF(38, 17, 24, 5), 2.5, 2.5);
  for (qreal x : {6.0, 36.0, 66.0}) p.drawRoundedRect(QRectF(x + 6, 70, 16, 5), 2.5, 2.5);
}

void ledger(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(t.dark);
  p.drawRoundedRect(QRectF(16, 8, 66, 86), 6, 6);
  p.setBrush(kPaper);
  p.drawRect(QRectF(26, 14, 52, 74));
  p.setBrush(t.main);
  // The spine goes over the cover's left edge and hides its rounded corners there.
  p.drawRect(QRectF(16, 8, 10, 86));
  p.setPen(pen(kLine.darker(110), 2));
  for (int i = 0; i < 6; ++i) p.drawLine(QLineF(32, 26 + i * 10, 72, 26 + i * 10));
  p.drawLine(QLineF(56, 20, 56, 82));
}

void listGlyph(QPainter& p, const Tone& t) {
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.setPen(pen(t.dark, 3));
  p.drawRoundedRect(QRectF(14, 10, 72, 80), 8, 8);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(t.main);
    p.drawEllipse(QPointF(28, 28 + i * 15), 4.5, 4.5);
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(38, 25 + i * 15, i % 2 ? 30 : 38, 6), 3, 3);
  }
}

// Unlike the glyphs this works in pixels of the target, whose size is passed in. The two arms
// start 12 pixels from the top and bottom, turn at 30% of the width and meet at half height. It
// needs a height above 48, or the straight part between h/4 and h/2 - 12 would run backwards.
void bracketArrow(QPainter& p, const QSizeF& s, const QColor& c) {
  // A brace that gathers three rows on the left and points right.
  const qreal w = s.width(), h = s.height();
  p.setPen(pen(c, 3));
  p.setBrush(Qt::NoBrush);
  QPainterPath b;
  b.moveTo(4, 12);
  // Both control points sit on the same corner, which bends the line round it smoothly.
  b.cubicTo(w * 0.30, 12, w * 0.30, 12, w * 0.30, h * 0.25);
  b.lineTo(w * 0.30, h / 2 - 12);
  b.cubicTo(w * 0.30, h / 2, w * 0.30, h / 2, w * 0.45, h / 2);
  b.moveTo(4, h - 12);
  b.cubicTo(w * 0.30, h - 12, w * 0.30, h - 12, w * 0.30, h * 0.75);
  b.lineTo(w * 0.30, h / 2 + 12);
  b.cubicTo(w * 0.30, h / 2, w * 0.30, h / 2, w * 0.45, h / 2);
  b.moveTo(4, h / 2);
  // The shaft stops at w - 14, inside the head that begins at w - 16. Drawn right to the tip, its
  // round end would blunt the point.
  b.lineTo(w - 14, h / 2);
  p.drawPath(b);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF{{w - 2, h / 2}, {w - 16, h / 2 - 8}, {w - 16, h / 2 + 8}});
}

void leftArrow(QPainter& p, const QSizeF& s, const QColor& c) {
  const qreal w = s.width(), h = s.height();
  p.setPen(pen(c, 3));
  p.drawLine(QLineF(w - 4, h / 2, 14, h / 2));
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF{{2, h / 2}, {16, h / 2 - 8}, {16, h / 2 + 8}});
}

// Small round badges at the lower right of a picture.
enum class Badge { None, Plus, Check, Return, In, Out, Alert, Pen, Clock, Gear, Cart, Tag, Yen, Box, Chart };

// Works in the full 100-unit box, not the glyph's shrunken one. The disc has radius 19 plus half
// of the white ring's width, 2, so from its centre at 78 it reaches 99 and stays inside the
// picture. The ring sets it off from the glyph beneath.
void badge(QPainter& p, Badge b, const QColor& c) {
  if (b == Badge::None) return;
  const QPointF m(78, 78);
  p.setPen(pen(Qt::white, 4));
  p.setBrush(c);
  p.drawEllipse(m, 19, 19);
  p.setPen(pen(Qt::white, 4));
  p.setBrush(Qt::NoBrush);
  // (dx, dy) is the unit direction the arrow points in. Each barb goes back 7 and sideways 6: for
  // tip (87, 78) and direction (1, 0) they end at (80, 84) and (80, 72).
  auto arrowHead = [&](QPointF tip, qreal dx, qreal dy) {
    p.drawLine(QLineF(tip, tip + QPointF(-dx * 7 - dy * 6, -dy * 7 + dx * 6)));
    p.drawLine(QLineF(tip, tip + QPointF(-dx * 7 + dy * 6, -dy * 7 - dx * 6)));
  };
  switch (b) {
    case Badge::Plus:
      p.drawLine(QLineF(68, 78, 88, 78));
      p.drawLine(QLineF(78, 68, 78, 88));
      break;
    case Badge::Check:
      p.drawLine(QLineF(69, 79, 76, 86));
      p.drawLine(QLineF(76, 86, 88, 71));
      break;
    case Badge::Return: {
      QPainterPath r;
      r.moveTo(86, 84);
      r.lineTo(86, 78);
      // The arc starts at (86, 76) and goes anticlockwise over the top to (70, 76); arcTo itself
      // adds the short line up from (86, 78).
      r.arcTo(QRectF(70, 68, 16, 16), 0, 180);
      r.lineTo(70, 76);
      p.drawPath(r);
      arrowHead(QPointF(70, 86), 0, 1);
      break;
    }
    case Badge::In:
      p.drawLine(QLineF(70, 78, 86, 78));
      arrowHead(QPointF(87, 78), 1, 0);
      break;
    case Badge::Out:
      p.drawLine(QLineF(86, 78, 70, 78));
      arrowHead(QPointF(69, 78), -1, 0);
      break;
    case Badge::Alert:
      p.drawLine(QLineF(78, 68, 78, 80));
      p.drawPoint(QPointF(78, 88));
      break;
    case Badge::Pen:
      p.setPen(pen(Qt::white, 5));
      p.drawLine(QLineF(70, 86, 86, 70));
      // This stroke uses the badge's own colour, so it reads as a cut across the white pencil near
      // its upper end.
      p.setPen(pen(c, 2));
      p.drawLine(QLineF(82, 70, 86, 74));
      break;
    case Badge::Clock:
      p.setPen(pen(Qt::white, 3));
      p.drawEllipse(m, 10, 10);
      p.drawLine(QLineF(78, 78, 78, 71));
      p.drawLine(QLineF(78, 78, 83, 80));
      break;
    case Badge::Gear:
      p.setPen(pen(Qt::white, 3));
      p.drawEllipse(m, 6, 6);
      for (int i = 0; i < 6; ++i) {
        const qreal a = i * M_PI / 3;
        p.drawLine(QLineF(78 + 8 * qCos(a), 78 + 8 * qSin(a), 78 + 12 * qCos(a), 78 + 12 * qSin(a)));
      }
      break;
    case Badge::Cart:
      p.setPen(pen(Qt::white, 3));
      p.drawPolyline(QPolygonF{{67, 70}, {71, 70}, {74, 83}, {87, 83}, {89, 73}, {72, 73}});
      break;
    case Badge::Tag:
      p.setPen(pen(Qt::white, 3));
      p.drawPolygon(QPolygonF{{78, 68}, {88, 68}, {88, 78}, {78, 88}, {68, 78}});
      break;
    case Badge::Yen: {
      QFont f(kFont);
      f.setPixelSize(22);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRectF(59, 59, 38, 38), Qt::AlignCenter, QStringLiteral("¥"));
      break;
    }
    case Badge::Box:
      p.setPen(pen(Qt::white, 3));
      p.drawRect(QRectF(70, 72, 16, 13));
      p.drawLine(QLineF(70, 76, 86, 76));
      break;
    case Badge::Chart:
      p.setPen(pen(Qt::white, 4));
      p.drawLine(QLineF(71, 86, 71, 80));
      p.drawLine(QLineF(78, 86, 78, 72));
      p.drawLine(QLineF(85, 86, 85, 76));
      break;
    // Already handled by the early return. Listing it keeps the switch complete without a default,
    // so a compiler can warn when a new Badge is added but not drawn; such a badge would show as
    // an empty disc.
    case Badge::None:
      break;
  }
}

struct Icon {
  Glyph glyph;
  Tone tone;
  Badge badgeKind = Badge::None;
  // A default QColor is invalid, which drawIcon takes as a request for the tone's dark colour.
  QColor badgeColour = QColor();
  bool halo = true;
};

// Draws an icon into the square `box` of the painter's current device.
void drawIcon(QPainter& p, const QRectF& box, const Icon& icon) {
  // The outer save covers the mapping of the 100-unit box onto the target square, the inner one
  // the extra shrinking of the glyph. Both must be undone in turn, so that the badge is placed in
  // the full box and the caller gets its painter back unchanged.
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 100.0, box.height() / 100.0);
  if (icon.halo) {
    p.setPen(Qt::NoPen);
    QColor h = icon.tone.light;
    p.setBrush(h);
    p.drawEllipse(QPointF(50, 54), 46, 44);
  }
  p.save();
  // keep the glyph inside the halo
  p.translate(10, 10);
  // Together with the shift by 10 this maps 0..100 onto 10..90 and leaves the centre where it was:
  // 10 + 0.8 x 50 = 50.
  p.scale(0.8, 0.8);
  // The glyph must be set; calling an empty std::function throws.
  icon.glyph(p, icon.tone);
  p.restore();
  badge(p, icon.badgeKind, icon.badgeColour.isValid() ? icon.badgeColour : icon.tone.dark);
  p.restore();
}

QImage canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so without this fill stray data would show wherever
  // nothing is painted.
  img.fill(Qt::transparent);
  return img;
}

void save(const QImage& img, const QString& name) {
  // QImage picks the format from the .png ending and does not create folders, so a missing output
  // folder ends the run at the first picture. An existing file of the same name is replaced.
  if (!img.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"))) qFatal("cannot write %s", qPrintable(name));
}

// A tile picture of w x h pixels; the icon square sits at the top, centred, `side` pixels high.
void tilePicture(const QString& name, int w, int h, int side, const Icon& icon) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // A 46 pixel icon in a 65 pixel wide picture starts at x = 9.5; the half pixel is fine because
  // the rectangle is in floating point and edges are smoothed.
  drawIcon(p, QRectF((w - side) / 2.0, 1, side, side), icon);
  p.end();
  save(img, name);
}

// ---- page backgrounds -------------------------------------------------------------------------

struct Page {
  // Names the output file and selects the highlighted tab by comparison with kTabIndex: 14 writes
  // 14.png and marks the third tab.
  int index;
  QString title;
  QString subtitle;
  Tone tone;
  QList<QRect> shortcuts;   // shortcut tiles shown on this page (panel pixels)
  // The inner content area in panel pixels. The white card drawn for it reaches 2 pixels further
  // at the sides and bottom and 6 at the top.
  QRect frame;
};

// These three arrays run in parallel, one entry per tab from top to bottom, and drawPage loops
// over six entries. Add or reorder a tab in all three and in the loop count. The index order is
// the tabs' order on screen, not numeric.
const int kTabTops[] = {108, 163, 213, 267, 322, 377};
const int kTabIndex[] = {1, 5, 14, 21, 31, 19};
const Tone* kTabTone[] = {&kBlue, &kOrange, &kGreen, &kPurple, &kTeal, &kIndigo};

// Stacks six translucent rounded rectangles, largest first and shifted down 2 pixels, so the tint
// builds up towards the edge. With strength 60 the alphas are 8, 10, 12, 15, 20 and 30. The middle
// is tinted too, so callers must paint their surface afterwards. It leaves the pen off and its
// last brush set.
void softShadow(QPainter& p, const QRectF& r, qreal radius, int strength) {
  p.setPen(Qt::NoPen);
  for (int i = 6; i >= 1; --i) {
    p.setBrush(QColor(40, 60, 90, strength / (i + 1)));
    p.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), radius + i, radius + i);
  }
}

void headerButton(QPainter& p, const QRectF& r, const QString& what, const QColor& bg) {
  // Turns a 25 x 25 slot into a 19 x 19 button set slightly low. Any value of `what` other than
  // "close" or "min" gets the question mark.
  const QRectF b = r.adjusted(3, 4, -3, -2);
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(b, 5, 5);
  p.setPen(pen(Qt::white, 2.2));
  const QPointF c = b.center();
  if (what == QLatin1String("close")) {
    p.drawLine(QLineF(c + QPointF(-5, -5), c + QPointF(5, 5)));
    p.drawLine(QLineF(c + QPointF(-5, 5), c + QPointF(5, -5)));
  } else if (what == QLatin1String("min")) {
    p.drawLine(QLineF(c + QPointF(-5, 4), c + QPointF(5, 4)));
  } else {
    QFont f(kFont);
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(b, Qt::AlignCenter, QStringLiteral("?"));
  }
}

// Each picture fits a square of about 14 pixels whose top left corner is `at`. Any kind other than
// 0 or 1 draws the chat bubble.
void linkIcon(QPainter& p, QPointF at, int kind, const QColor& c) {
  p.save();
  p.translate(at);
  p.setPen(pen(c, 1.6));
  p.setBrush(Qt::NoBrush);
  if (kind == 0) {   // mail
    p.drawRoundedRect(QRectF(0, 2, 14, 10), 1.5, 1.5);
    p.drawPolyline(QPolygonF{{0.5, 3}, {7, 8}, {13.5, 3}});
  } else if (kind == 1) {   // globe
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.drawEllipse(QRectF(4, 0.5, 6, 13));
    p.drawLine(QLineF(0.5, 7, 13.5, 7));
  } else {   // chat
    QPainterPath b;
    b.addRoundedRect(QRectF(0.5, 1, 13, 9), 2.5, 2.5);
    p.drawPath(b);
    p.drawPolyline(QPolygonF{{3.5, 10}, {3, 13.5}, {7, 10}});
  }
  p.restore();
}

void drawPage(const Page& pg) {
  // No transparent fill is needed here, because the opaque background gradient covers the whole
  // image first. The size is repeated in the gradients and header bands below, so they have to
  // change together.
  QImage img(639, 456, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient bg(0, 0, 0, 456);
  bg.setColorAt(0, QColor("#F6F8FB"));
  bg.setColorAt(1, QColor("#E9EEF4"));
  p.fillRect(img.rect(), bg);

  // header
  QLinearGradient head(0, 0, 639, 0);
  head.setColorAt(0, Qt::white);
  head.setColorAt(0.55, Qt::white);
  head.setColorAt(1, pg.tone.light);
  p.fillRect(QRect(0, 0, 639, 80), head);
  p.fillRect(QRect(0, 0, 639, 3), pg.tone.main);
  p.fillRect(QRect(0, 80, 639, 1), kLine);
  // faint page motif on the right of the header
  p.setPen(Qt::NoPen);
  QColor ring = pg.tone.main;
  ring.setAlpha(22);
  p.setBrush(ring);
  // The circle reaches y = 140, well below the header, and past the right edge. The page card
  // painted later covers the part that falls within it.
  p.drawEllipse(QPointF(590, 70), 70, 70);
  ring.setAlpha(16);
  p.setBrush(ring);
  p.drawEllipse(QPointF(470, -10), 48, 48);

  // logo mark before the title
  p.setBrush(pg.tone.main);
  p.drawRoundedRect(QRectF(5, 9, 16, 16), 4, 4);
  p.setPen(pen(Qt::white, 2));
  p.drawPolyline(QPolygonF{{9, 20}, {12, 14}, {15, 18}, {18, 12}});

  QFont sub(kFont);
  sub.setPixelSize(12);
  p.setFont(sub);
  p.setPen(QColor("#7A8696"));
  p.drawText(QRectF(26, 31, 420, 18), Qt::AlignLeft | Qt::AlignVCenter, pg.subtitle);

  const QColor linkColour(128, 128, 255);
  linkIcon(p, QPointF(150, 62), 0, linkColour);
  linkIcon(p, QPointF(310, 62), 1, linkColour);
  linkIcon(p, QPointF(494, 62), 2, linkColour);

  headerButton(p, QRectF(536, 0, 25, 25), QStringLiteral("help"), QColor("#8FA0B5"));
  headerButton(p, QRectF(560, 0, 25, 25), QStringLiteral("min"), QColor("#8FA0B5"));
  headerButton(p, QRectF(608, 0, 25, 25), QStringLiteral("close"), kCoral.main);

  // tab column
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawRoundedRect(QRectF(6, 94, 126, 320), 10, 10);
  for (int i = 0; i < 6; ++i) {
    // For the first tab the pill spans y = 103 to 137. The dot, at the tab's top + 12 = 120,
    // therefore sits at its middle.
    const QRectF pill(10, kTabTops[i] - 5, 118, 34);
    const bool current = kTabIndex[i] == pg.index;
    if (current) {
      // The shadow changes the brush, so it is set again straight after. It also leaves the pen
      // off, as the bar and the dots need.
      softShadow(p, pill, 7, 60);
      p.setBrush(Qt::white);
      p.drawRoundedRect(pill, 7, 7);
      p.setBrush(pg.tone.main);
      p.drawRoundedRect(QRectF(pill.left(), pill.top() + 6, 4, pill.height() - 12), 2, 2);
    }
    QColor dot = kTabTone[i]->main;
    if (!current) dot.setAlpha(150);
    p.setBrush(dot);
    p.drawEllipse(QPointF(22, kTabTops[i] + 12), current ? 4.5 : 3.5, current ? 4.5 : 3.5);
  }

  // page card, with a coloured top edge
  const QRectF card(pg.frame);
  const QRectF outer = card.adjusted(-2, -6, 2, 2);
  softShadow(p, outer, 7, 70);
  QPainterPath cardPath;
  cardPath.addRoundedRect(outer, 7, 7);
  p.setPen(pen(kLine, 1));
  p.setBrush(Qt::white);
  p.drawPath(cardPath);
  p.save();
  // Fills the same card outline again in the page colour, but clipped to its top few pixels, so
  // the band follows the rounded corners. Without the clip the whole card would be coloured, and
  // without the restore all later painting would be cut off.
  p.setClipRect(QRectF(outer.left() - 1, outer.top() - 1, outer.width() + 2, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(pg.tone.main);
  p.drawPath(cardPath);
  p.restore();

  // shortcut dock
  if (!pg.shortcuts.isEmpty()) {
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(pen(QColor(pg.tone.main.red(), pg.tone.main.green(), pg.tone.main.blue(), 60), 1));
    p.drawRoundedRect(QRectF(146, 348, 477, 74), 9, 9);
    for (const QRect& s : pg.shortcuts) {
      softShadow(p, QRectF(s), 5, 55);
      p.setBrush(Qt::white);
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(QRectF(s).adjusted(-1, -1, 1, 1), 6, 6);
    }
  }

  // footer
  QFont foot(kFont);
  foot.setPixelSize(10);
  p.setFont(foot);
  p.setPen(QColor("#9AA5B3"));
  p.drawText(QRectF(10, 436, 120, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("岱屿 lorvan"));
  p.end();
  save(img, QString::number(pg.index));
}

// A large pale scene behind the tiles of a page: glyphs at (x, y, side) in pixels, drawn in one
// tint of the page's colour.
struct Placed {
  Glyph glyph;
  qreal x, y, side;
};
// Paints the scene in ordinary colours first, then recolours it pixel by pixel, so any glyph can
// be used unchanged. Parts later in the list cover earlier ones.
void watermark(const QString& name, int w, int h, const Tone& tone, const QList<Placed>& parts) {
  QImage layer = canvas(w, h);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  // A strip of ground over the lowest 26% of the height. Its radius is half its own height, which
  // makes the ends fully round.
  p.drawRoundedRect(QRectF(0, h * 0.74, w, h * 0.26), h * 0.13, h * 0.13);
  for (const Placed& part : parts) {
    p.save();
    p.translate(part.x, part.y);
    p.scale(part.side / 100.0, part.side / 100.0);
    part.glyph(p, tone);
    p.restore();
  }
  p.end();
  // Leaves the premultiplied format so that colour and alpha are independent. Otherwise
  // half-transparent edge pixels would look darker to qGray than they are and take too strong a
  // tint.
  QImage img = layer.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int a = qAlpha(row[x]);
      if (a == 0) continue;
      const qreal light = qGray(row[x]) / 255.0;   // dark parts take the tint, light parts go white
      // f says how far each channel moves towards white, from 0.64 for black to 1 for white. With
      // a main red of 74, black becomes 74 + 181 x 0.64 = 189 and white stays 255. Alpha is
      // carried over, so edges remain smooth.
      const qreal f = 0.64 + 0.36 * light;
      const QColor c = tone.main;
      row[x] = qRgba(int(c.red() + (255 - c.red()) * f), int(c.green() + (255 - c.green()) * f),
                     int(c.blue() + (255 - c.blue()) * f), a);
    }
  }
  save(img, name);
}

// Top and height are fixed so all shortcuts line up in one row, y = 352 to 417, inside the dock
// that drawPage paints from 348 to 422.
QRect shortcutRect(int left, int width) { return QRect(left, 352, width, 65); }

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Must come before any drawing call, since save reads it. Without an argument the pictures go to
  // the folder the program is started from.
  outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

  // Shortcut tiles: left and width in panel pixels.
  const QRect f0 = shortcutRect(160, 73), f1 = shortcutRect(352, 73), f2 = shortcutRect(536, 81),
              f3 = shortcutRect(248, 81), f4 = shortcutRect(432, 81), f5 = shortcutRect(256, 81),
              f6 = shortcutRect(440, 73), f7 = shortcutRect(248, 81), f8 = shortcutRect(336, 81),
              f9 = shortcutRect(424, 81), f10 = shortcutRect(152, 81), f11 = shortcutRect(520, 81),
              fr6 = shortcutRect(160, 73);
  // Ends at y = 345, just above the dock at 348; a taller frame would run into the shortcuts.
  const QRect pageFrame(144, 88, 481, 257);
  drawPage({1, QStringLiteral("进货管理"), QStringLiteral("采购订单 → 采购收货 → 采购付款，退货冲减应付"), kBlue,
            {f0, f5, f1, f4, f2}, pageFrame});
  drawPage({5, QStringLiteral("销售管理"), QStringLiteral("销售订单 → 销售开单 → 销售收款，另有退货与现款销售"), kOrange,
            {f0, f3, f1, f6, f2}, pageFrame});
  drawPage({14, QStringLiteral("仓库管理"), QStringLiteral("领料、退料、入库、调拨与盘点，库存随单据即时变动"), kGreen,
            {f0, f5, f1, f6, f2}, pageFrame});
  drawPage({21, QStringLiteral("生产管理"), QStringLiteral("生产计划 → 用料计划 → 领料 → 产品完工"), kPurple,
            {fr6, f5, f1, f6, f2}, pageFrame});
  drawPage({31, QStringLiteral("工资管理"), QStringLiteral("计时、计件与其它工资录入，汇总到工资管理"), kTeal,
            {f10, f7, f8, f9, f11}, pageFrame});
  // The empty shortcut list leaves out the dock, so this frame can run down to y = 428.
  drawPage({19, QStringLiteral("经营分析"), QStringLiteral("供应商、客户、生产与报价的汇总分析"), kIndigo, {},
            QRect(136, 88, 495, 340)});

  // Pale scenes behind the tiles.
  watermark("wm_purchasing", 200, 100, kBlue, {{factory, 0, 18, 70}, {truck, 74, 10, 84}, {box, 158, 40, 42}});
  watermark("wm_sales", 200, 100, kOrange, {{cart, 0, 14, 80}, {tag, 86, 26, 58}, {coins, 146, 34, 52}});
  watermark("wm_warehouse", 100, 150, kGreen, {{warehouse, 4, 4, 92}, {box, 8, 96, 44}, {box, 50, 96, 44}});
  watermark("wm_production", 200, 80, kPurple, {{factory, 0, 2, 74}, {gear, 80, 22, 50}, {gear, 124, 6, 38}, {box, 160, 34, 40}});
  watermark("wm_payroll", 170, 90, kTeal, {{calendar, 0, 10, 70}, {coins, 76, 18, 64}, {personGlyph, 130, 30, 44}});

  // Tile pictures: file name, picture size, icon side.
  auto t = [](const QString& n, int w, int h, int side, Glyph g, Tone tone, Badge b = Badge::None,
              QColor bc = QColor()) { tilePicture(n, w, h, side, Icon{std::move(g), tone, b, bc}); };

  // purchasing page
  t("cg_order", 65, 57, 46, doc, kBlue, Badge::Cart, kBlue.main);
  t("cg_receipt", 65, 49, 46, truck, kBlue, Badge::In, kGreen.main);
  t("cg_payment", 73, 65, 56, coins, kBlue, Badge::Out, kBlue.main);
  t("cg_return", 65, 65, 48, box, kCoral, Badge::Return, kCoral.main);
  // sales page
  t("xs_order", 65, 57, 46, doc, kOrange, Badge::Tag, kOrange.main);
  t("xs_invoice", 73, 58, 54, doc, kOrange, Badge::Check, kGreen.main);
  t("xs_receipt", 73, 58, 54, coins, kOrange, Badge::In, kGreen.main);
  t("xs_return", 73, 58, 54, box, kCoral, Badge::Return, kCoral.main);
  t("xs_cash", 73, 58, 54, cash, kGreen);
  // warehouse page
  t("ck_issue", 56, 54, 52, box, kGreen, Badge::Out, kOrange.main);
  t("ck_back", 56, 54, 52, box, kGreen, Badge::Return, kCoral.main);
  t("ck_in", 64, 47, 46, warehouse, kGreen, Badge::In, kBlue.main);
  t("ck_transfer", 77, 52, 50, truck, kGreen);
  t("ck_count", 58, 49, 48, clipboard, kGreen);
  // production page
  t("sc_shortage", 73, 46, 45, doc, kCoral, Badge::Alert, kCoral.main);
  t("sc_plan", 73, 46, 45, calendar, kPurple);
  t("sc_material", 73, 46, 45, clipboard, kPurple, Badge::Box, kOrange.main);
  t("sc_issue", 65, 46, 45, box, kPurple, Badge::Out, kOrange.main);
  t("sc_done", 73, 46, 45, box, kPurple, Badge::Check, kGreen.main);
  t("sc_back", 57, 46, 45, box, kPurple, Badge::Return, kCoral.main);
  t("sc_progress", 65, 46, 45, linechart, kPurple);
  // payroll page
  t("gz_time", 63, 47, 46, clockGlyph, kTeal, Badge::Pen, kTeal.dark);
  t("gz_piece", 63, 47, 46, gear, kTeal, Badge::Pen, kTeal.dark);
  t("gz_other", 63, 47, 46, doc, kTeal, Badge::Plus, kTeal.dark);
  t("gz_sheet", 60, 67, 58, ledger, kTeal, Badge::Yen, kOrange.main);
  t("gz_items", 54, 46, 45, listGlyph, kTeal, Badge::Gear, kTeal.dark);
  {
    // The bracket and the arrow take a size in pixels and do not fit the Glyph signature, so they
    // get their own canvases here instead of going through tilePicture.
    QImage a = canvas(88, 200);
    QPainter p(&a);
    p.setRenderHint(QPainter::Antialiasing);
    bracketArrow(p, a.size(), QColor("#9FB3C8"));
    // Ended by hand because the painter would otherwise stay active on the image until the block
    // closes, after save has read it.
    p.end();
    save(a, "gz_bracket");
    QImage b = canvas(80, 24);
    QPainter q(&b);
    q.setRenderHint(QPainter::Antialiasing);
    leftArrow(q, b.size(), QColor("#9FB3C8"));
    q.end();
    save(b, "gz_arrow");
  }
  // shortcut tiles
  t("sh_region", 40, 40, 40, pin, kCoral);
  t("sh_goods", 40, 40, 40, box, kOrange);
  t("sh_journal", 40, 40, 40, magnifier, kIndigo);
  t("sh_customer", 40, 40, 40, people, kOrange);
  t("sh_supplier", 40, 40, 40, factory, kBlue);
  t("sh_category", 40, 40, 40, tree, kGreen);
  t("sh_stock", 40, 40, 40, warehouse, kGreen);
  t("sh_quota", 40, 40, 40, clipboard, kPurple, Badge::Gear, kPurple.dark);
  t("sh_employee", 40, 40, 40, personGlyph, kTeal);
  // Several entries share one glyph and are told apart by the badge: the plain figure, one with an
  // orange gear and one with a blue clock. Orange marks the piece pair and blue the time pair.
  t("sh_piece_type", 40, 40, 40, personGlyph, kTeal, Badge::Gear, kOrange.main);
  t("sh_piece_op", 40, 40, 40, gear, kTeal, Badge::Pen, kOrange.main);
  t("sh_time_type", 40, 40, 40, personGlyph, kTeal, Badge::Clock, kBlue.main);
  t("sh_time_op", 40, 40, 40, clockGlyph, kTeal, Badge::Pen, kBlue.main);
  // analysis page: group heads and items
  t("fx_supplier", 53, 40, 40, factory, kBlue);
  t("fx_customer", 44, 44, 44, people, kOrange);
  t("fx_production", 49, 40, 40, gear, kPurple, Badge::Chart, kPurple.dark);
  t("fx_price", 49, 40, 40, tag, kIndigo, Badge::Chart, kIndigo.dark);
  // At 32 pixels one glyph unit is 0.32 x 0.8 = 0.256 pixels, so a 3 unit outline is thinner than
  // a pixel and depends on antialiasing to show. Finer detail in a glyph is lost at this size.
  t("fx_purchase_sum", 32, 32, 32, barchart, kBlue);
  t("fx_payable", 32, 32, 32, coins, kBlue, Badge::Out, kCoral.main);
  t("fx_supplier_ledger", 32, 32, 32, ledger, kBlue);
  t("fx_supply_sum", 32, 32, 32, truck, kBlue, Badge::Chart, kBlue.dark);
  t("fx_customer_sum", 32, 32, 32, barchart, kOrange);
  t("fx_receivable", 32, 32, 32, coins, kOrange, Badge::In, kGreen.main);
  t("fx_goods_sum", 32, 32, 32, piechart, kOrange);
  t("fx_customer_ledger", 32, 32, 32, ledger, kOrange);
  t("fx_plan_sum", 32, 32, 32, calendar, kPurple, Badge::Chart, kPurple.dark);
  t("fx_done_sum", 32, 32, 32, box, kPurple, Badge::Check, kGreen.main);
  t("fx_shortage", 32, 32, 32, doc, kCoral, Badge::Alert, kCoral.main);
  t("fx_progress", 32, 32, 32, linechart, kPurple);
  t("fx_customer_price", 32, 32, 32, tag, kOrange, Badge::Chart, kOrange.dark);
  t("fx_quotation", 32, 32, 32, doc, kIndigo, Badge::Tag, kIndigo.main);
  t("fx_supplier_price", 32, 32, 32, tag, kBlue, Badge::Chart, kBlue.dark);
  return 0;
}
