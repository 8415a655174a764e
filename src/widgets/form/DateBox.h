#pragma once
// The program's one date box. It shows its date as "yyyy/MM/dd" (or "yyyy-MM-dd"), drops a
// calendar down, and lands a date typed the way it shows it exactly as typed: "2026/11/05",
// "2026/1/5" and "20261105" all land as typed, separators included. (Qt's own date box moves on to
// the month after a whole year, and the separator typed next moves on again, so the month's digits
// would land in the day.)
//
// Typing starts at the part of the date the cursor or selection is in and replaces that part and
// those after it; a part not typed keeps its value. A character that no date could follow is not
// taken. A whole date is held as soon as it is typed; what is typed counts when the box is left,
// on Enter, on any other key, or by take(). A date that cannot be (2026/02/30) brings
// back the date the box held before the typing.
#include <QDateEdit>
#include <optional>

namespace dates {
// What a person typed into a date box, read as the box reads it.
struct Typed {
  bool possible = false;   // a date can still follow
  bool whole = false;      // every part from `from` on is typed in full
  bool own = true;         // read from the part typing began in (false: as a whole date)
  QDate date;              // with the parts not typed taken from `before`; invalid when none
};
Typed read(const QString& typed, int from, QDate before);
}  // namespace dates

class DateBox : public QDateEdit {
public:
  enum class Style { Slashes, Dashes };
  DateBox(QWidget* parent, const QString& name, Style style = Style::Slashes);
  // What is typed counts now (a key filter that acts on Enter before the box sees it).
  void take();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
#if QT_CONFIG(wheelevent)
  void wheelEvent(QWheelEvent* event) override;
#endif
  bool focusNextPrevChild(bool next) override;
  QValidator::State validate(QString& text, int& pos) const override;

private:
  bool typing() const;
  void type(const QString& text);
  void show(const dates::Typed& read);          // what is typed, as the person sees it
  void holdIfWhole(const dates::Typed& read);   // a whole date typed is the box's date at once

  struct Typing {
    int from = 0;       // the part typing began in: 0 year, 1 month, 2 day
    QString prefix;     // the parts before it, as shown
    QString typed;
    QDate before;       // the date the box held when typing began
    QString shown;      // what the box shows of it
  };
  std::optional<Typing> typing_;
};
