#pragma once
// The installer's background picture, drawn here rather than loaded, so it is our own work and
// needs no file beside the program.
#include <QPixmap>

namespace launcher {
QPixmap background(const QSize& size);
}
