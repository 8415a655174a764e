#pragma once
// Small helpers every form uses: keeping a dialog above the main window, filling the salesperson,
// warehouse and unit lists from the shared recordsets, filtering keys of numeric fields, and
// ending the program.
#include <QString>
#include <Qt>

#include "platform/Twips.h"

class QWidget;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

// Window layouts were drawn in twips: their size in pixels.
inline int px(int twipCount) { return twips::toPixels(twipCount); }

// One section of a grid format string ("<日期|>金额|^类型"): its heading and its alignment, led by
// "<", "^" or ">" (left when none).
struct GridHeading {
  QString text;
  Qt::Alignment align;
};
GridHeading gridHeading(const QString& section);

namespace controls {
// A label named as the form's control.
QLabel* label(QWidget* parent, const QString& name, const QString& text);
// A push button named as the form's control.
QPushButton* button(QWidget* parent, const QString& name, const QString& text);
// `w` named as the form's control.
template <class T>
T* named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
}  // namespace controls

// Makes a window stay above the others without moving or resizing it.
void KeepOnTop(QWidget* form);

// Requery the shared recordset and refill the list with its names. Database errors reach the caller
// as db::DbError.
void FillSalesmanCombo(QComboBox* combo);    // 员工名称 as stored; the recordset is left at its end
void FillWarehouseCombo(QComboBox* combo);   // trimmed first column; the recordset is left on its first row
void FillUnitCombo(QComboBox* combo);        // trimmed first column; the recordset is left on its first row

// The key filter of numeric fields: the key when its character is in `allowed` (compared without
// regard to case; backspace always passes), otherwise a beep and 0.
int FilterKey(int keyAscii, const QString& allowed);

// Passes every typed character of the line edit through FilterKey. Keys that type no character
// (arrows, Enter, Tab, shortcuts) are left to the line edit; input methods are switched off.
void installNumericFilter(QLineEdit* edit, const QString& allowed);

// The program ends: every form is unloaded (except `closing`, which is on its way out already) and
// the application quits once its event loop runs.
void EndProgram(QWidget* closing = nullptr);
// How often EndProgram ran, so tests can see that the program ended.
int programEndCount();
