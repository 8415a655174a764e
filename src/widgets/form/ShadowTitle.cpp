/*
 * Builds a box owned by `parent` with two labels of the same text in it, placed by hand instead of
 * by a layout.
 */
#include "widgets/form/ShadowTitle.h"

#include <QLabel>

QWidget* shadowTitle(QWidget* parent, const QString& titleName, const QString& shadowName, const QString& text,
                     const QFont& font) {
  auto* box = new QWidget(parent);
  auto* shadow = new QLabel(text, box);   // made first, so the title lies over it
  auto* title = new QLabel(text, box);
  shadow->setObjectName(shadowName);
  title->setObjectName(titleName);
  for (QLabel* l : {shadow, title}) {
    l->setFont(font);
    l->adjustSize();
  }
  title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
  shadow->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192)"));
  shadow->move(1, 1);
  // Leaves room for the shadow's offset and one spare pixel: a title of 100 by 20 gets 102 by 22.
  box->setFixedSize(title->width() + 2, title->height() + 2);
  return box;
}
