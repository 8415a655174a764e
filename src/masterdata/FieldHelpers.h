#pragma once
// Small behaviours of entry boxes shared by the master dialogs.
#include <QString>

class QComboBox;
class QPlainTextEdit;

namespace fields {

// The combo trims its own text when it loses the focus (an entry of an indented list loses its
// leading blanks).
void trimOnFocusOut(QComboBox* combo);
// A multi-line box that takes at most `maxLength` characters (0: no limit).
void limitLength(QPlainTextEdit* edit, int maxLength);

}  // namespace fields
