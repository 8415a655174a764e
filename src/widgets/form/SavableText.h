#pragma once
// Before a window saves, what a person typed into it is looked at once: every visible text box,
// editable list, note box and editable grid cell. A character that cannot be saved (a NUL and the
// other controls, a lone surrogate; platform/TextCheck.h) is refused naming the box as the person
// sees it: its label, or the grid's column heading. One-line boxes and cells take no line breaks or
// tabs either; a note box of several lines keeps them.
#include <QString>

class QObject;
class QWidget;

namespace savable {

// True when every text of `window` can be saved. Otherwise tells the person which box holds the
// character, puts the cursor on it and returns false.
bool checkTexts(QWidget* window);
// checkTexts of a dialog's window; true for none.
bool checkDialog(QObject* dialog);
// The message refusing a text about to go into the one-line box or grid cell headed `box`, or "".
QString refusalOf(const QString& text, const QString& box);
// The caption a person reads beside `box`: its buddy label, its form-layout label, or the label
// before it in its layout (climbing to the control it is part of); "" when none is found.
QString captionOf(QWidget* box);

}  // namespace savable
