#include "widgets/form/DateBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace dates {

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }

constexpr int kWidth[3] = {4, 2, 2};   // digits of the year, the month, the day

// The digits typed of one part (0 year, 1 month, 2 day). `closed`: more is typed after them, so
// they must make a whole part.
struct Part {
  bool possible = true;
  bool whole = false;
  int value = 0;
};
Part part(const QString& digits, int which, bool closed) {
  Part p;
  if (digits.size() > kWidth[which]) return {false, false, 0};
  p.value = digits.toInt();
  if (which == 0)
    p.whole = digits.size() == 4 && p.value > 0;
  else
    p.whole = !digits.isEmpty() && p.value >= 1 && p.value <= (which == 1 ? 12 : 31);
  // A month or day may start with 0 ("05"), but "00" or "13" can become nothing; a part with more
  // typed after it must be whole.
  p.possible = (which == 0 || digits.size() < kWidth[which] || p.whole) && (!closed || p.whole);
  return p;
}

// `typed` read from part `from` on.
Typed readFrom(const QString& typed, int from, QDate before) {
  QList<QString> digits;   // of the parts from `from` on, as typed
  bool separated = false;
  for (QChar c : typed) separated = separated || isSeparator(c);
  if (separated) {
    QString current;
    for (QChar c : typed) {
      if (isSeparator(c)) {
        digits.append(current);
        current.clear();
      } else {
        current.append(c);
      }
    }
    digits.append(current);
  } else {
    // Digits alone fill the parts in turn, each to its full width.
    int at = 0;
    for (int which = from; which < 3 && at < typed.size(); ++which) {
      digits.append(typed.mid(at, kWidth[which]));
      at += kWidth[which];
    }
    if (at < typed.size()) return {};
  }
  if (from + digits.size() > 3) return {};
  Typed r;
  r.possible = true;
  int value[3] = {before.year(), before.month(), before.day()};
  bool given[3] = {false, false, false};
  bool whole = true;
  for (int i = 0; i < digits.size(); ++i) {
    const int which = from + i;
    const Part p = part(digits[i], which, i + 1 < digits.size());
    if (!p.possible) return {};
    whole = whole && p.whole && (separated || digits[i].size() == kWidth[which]);
    if (digits[i].isEmpty()) continue;
    if (!p.whole) return r;   // a part begun but not whole yet: no date to hold
    value[which] = p.value;
    given[which] = true;
  }
  r.whole = whole && from + digits.size() == 3;
  // A day not typed keeps its value as far as the month typed has days.
  if (!given[2]) value[2] = qMin(value[2], QDate(value[0], value[1], 1).daysInMonth());
  r.date = QDate(value[0], value[1], value[2]);
  return r;
}

}  // namespace

Typed read(const QString& typed, int from, QDate before) {
  Typed r = readFrom(typed, from, before);
  if (!r.possible && from > 0) {
    // Begun in a later part, it may still be a whole date typed from its year.
    r = readFrom(typed, 0, before);
    r.own = false;
  }
  return r;
}

}  // namespace dates

DateBox::DateBox(QWidget* parent, const QString& name, Style style) : QDateEdit(parent) {
  setObjectName(name);
  setCalendarPopup(true);
  setDisplayFormat(style == Style::Dashes ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy/MM/dd"));
}

bool DateBox::typing() const { return typing_ && lineEdit()->text() == typing_->shown; }

void DateBox::type(const QString& text) {
  if (!typing()) {
    // Typing begins in the part the cursor or the selection is in, and replaces it and the parts
    // after it.
    const QLineEdit* e = lineEdit();
    const QString shown = e->text();
    const int at = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    Typing t;
    for (int i = 0; i < at && i < shown.size(); ++i)
      if (dates::isSeparator(shown[i]) && t.from < 2) {
        ++t.from;
        t.prefix = shown.left(i + 1);
      }
    t.before = date();
    typing_ = t;
  }
  const dates::Typed r = dates::read(typing_->typed + text, typing_->from, typing_->before);
  if (!r.possible) return;
  typing_->typed += text;
  show(r);
  holdIfWhole(r);
}

void DateBox::show(const dates::Typed& r) {
  typing_->shown = r.own ? typing_->prefix + typing_->typed : typing_->typed;
  // Quietly: the box's own reading of its text would move the typed digits about.
  const QSignalBlocker quiet(lineEdit());
  lineEdit()->setText(typing_->shown);
  lineEdit()->setCursorPosition(typing_->shown.size());
}

void DateBox::holdIfWhole(const dates::Typed& r) {
  if (!r.whole || !r.date.isValid() || r.date < minimumDate() || r.date > maximumDate()) return;
  if (r.date != date()) {
    setDate(r.date);
    // The form put another date in its place, or the box was left while the form heard of it:
    // the date held stands.
    if (!typing_ || date() != r.date) {
      typing_.reset();
      return;
    }
  }
  show(r);
}

void DateBox::take() {
  if (!typing_) return;
  const Typing t = *typing_;
  const bool shown = typing();
  typing_.reset();
  if (!shown) return;
  QDate d = dates::read(t.typed, t.from, t.before).date;
  if (!d.isValid() || d < minimumDate() || d > maximumDate()) d = t.before;
  setDate(d);   // shows it too, when it is the date held already
}

namespace {
bool dateKey(const QKeyEvent* event) {
  if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  const QString text = event->text();
  return text.size() == 1 && ((text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) || dates::isSeparator(text[0]));
}
}  // namespace

void DateBox::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && dateKey(event)) {
    type(event->text());
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::KeypadModifier) && typing()) {
    typing_->typed.chop(1);
    const dates::Typed r = dates::read(typing_->typed, typing_->from, typing_->before);
    show(r);
    holdIfWhole(r);
    event->accept();
    return;
  }
  take();
  QDateEdit::keyPressEvent(event);
}

bool DateBox::focusNextPrevChild(bool next) {
  // Tab leaves the box, as it leaves every other box: a date is typed whole, not walked part by part.
  take();
  return QWidget::focusNextPrevChild(next);
}

QValidator::State DateBox::validate(QString& text, int& pos) const {
  // What is typed stays as typed: the box's own reading would rewrite it ("2026/1/5" as "2026/1/05").
  if (typing_ && text == typing_->shown) return QValidator::Intermediate;
  return QDateEdit::validate(text, pos);
}

void DateBox::focusInEvent(QFocusEvent* event) {
  typing_.reset();
  QDateEdit::focusInEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
  take();
  QDateEdit::focusOutEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
  take();
  QDateEdit::mousePressEvent(event);
}

#if QT_CONFIG(wheelevent)
void DateBox::wheelEvent(QWheelEvent* event) {
  take();
  QDateEdit::wheelEvent(event);
}
#endif
