#pragma once
// Opening a window with one of its own controls focused (a menu tile that opens a window on its
// grid, a picker opened on its code box). The registry looks the control up inside the window it
// owns, so no caller reaches into another window's widgets.
class QString;
class QWidget;

namespace Forms {
// The loaded window's own control named `control` takes the focus (none, or no such control: left
// as it is).
void focusOn(const QString& formName, const QString& control);
// show(formName), then focusOn.
QWidget* showOn(const QString& formName, const QString& control);
}  // namespace Forms
