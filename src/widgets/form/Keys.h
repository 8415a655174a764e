#pragma once
// The words every key filter of the program is written in, so that a dialog, a document, a
// settlement, a report and a chooser answer a key alike:
// - a box is a control a person types or chooses a value in: a text line or area, a combo box, a
//   spin or date box, a check box or a radio button; one hidden, disabled or read-only is none;
// - a tick (check box, radio button) is a box whose Enter moves on and never confirms;
// - an Enter is Enter or Return (the keypad's too); a plain Enter is one without Shift, Ctrl, Alt
//   or Meta, and only a plain Enter acts as Enter;
// - Enter on a focused button is exactly its click;
// - Enter on a list of rows takes its row;
// - on any other control (a tab bar, its scroll arrows, a header, a label) Enter never confirms:
//   it moves on to the next box, or does nothing.
// - a list box (a combo box) answers its arrows from what it shows: Down and Up in a closed
//   editable list move from the entry its text shows, and a text that shows none of its entries
//   stands before the first, so Down chooses the first entry however many the list holds; F4 and
//   Alt+Down open the focused list, not a window of the menu; a list asked open with nothing to show
//   leaves the focus in its box, and the Escape that would close it closes nothing else.
// A window is walked by one key filter, a WindowKeys: whichever is made first on a window keeps it.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace keys {

bool anyEnter(const QKeyEvent* key);
bool plainEnter(const QKeyEvent* key);

// The control a focused part stands for: a combo box or a spin/date box for its text line.
QWidget* controlOf(QWidget* w);

bool isBox(const QWidget* w);
bool isTick(const QWidget* w);

// Where Enter lands, as the vocabulary names it.
enum class Place { Button, Box, Tick, Rows, Elsewhere };
Place placeOf(QWidget* focus);

// Enter on a focused, shown and enabled push button: its click. False when `focus` is none.
bool pressButton(QWidget* focus);

// The next box of `window` after `from` in its tab order, never wrapping round to the first
// (nullptr: none after it). `ticks`: check boxes and radio buttons count too.
QWidget* nextBox(QWidget* window, QWidget* from, bool ticks = true);
// The focus goes to `box` as Tab gives it (a box's text is selected to type over).
void focusBox(QWidget* box);

// The list boxes of every window answer as above: installed once for the whole application.
void answerListKeys();
// `box` asked its list open and the list had nothing to show: the next key there, if Escape, is
// taken, as it would have closed the list.
void listShowedNothing(QWidget* box);

// The key filter that walks one window. Made as a child of the window, it installs itself there.
class WindowKeys : public QObject {
public:
  explicit WindowKeys(QWidget* window);
  // The filter walking `window`, nullptr when none.
  static WindowKeys* of(const QWidget* window);
  static int countOn(const QWidget* window);   // the key filters walking `window`

  // Escape presses the window's cancelling button (取消, 关闭, ...); a dialog without one closes.
  // Every window that is not a plain one cancels so, whichever filter walks it.
  void cancelOnEscape(bool dialog);

protected:
  // Escape as the window takes it: false when the window keeps the key.
  bool escape(QWidget* window) const;

private:
  enum class Escape { Kept, Window, Dialog } escape_ = Escape::Kept;
};

}  // namespace keys
