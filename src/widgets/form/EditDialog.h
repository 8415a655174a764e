#pragma once
// One pattern for every list and its edit dialog. The list opens the dialog with itself, a mode and
// the row's values (`openFor`); the dialog's OK hands what it collected back (`store`), and the list
// answers whether it was stored: then the dialog closes (or, in an add mode that stays open, clears
// for the next entry), while a refusal keeps what was typed. Neither side reads the other's widgets:
// the values travel typed, the mode is an enum of the pair, and nothing is left in module state.
#include <QObject>
#include <QPointer>

namespace edits {

// The list: stores what its dialog collected.
template <class Values, class Mode>
class Target {
public:
  virtual ~Target() = default;
  // False when refused or failed; the list has told the user why.
  virtual bool store(Mode mode, const Values& values) = 0;
};

// The dialog as its list reaches it.
template <class Values, class Mode>
class Dialog {
public:
  virtual ~Dialog() = default;
  virtual void openFor(Target<Values, Mode>* caller, Mode mode, const Values& values) = 0;
};

// The caller a dialog keeps, forgotten when the list's window goes.
template <class Values, class Mode>
class Caller {
public:
  void set(Target<Values, Mode>* target) {
    target_ = target;
    alive_ = dynamic_cast<QObject*>(target);
  }
  explicit operator bool() const { return !alive_.isNull(); }
  // Hands the values back; false when the list refused them or is gone.
  bool store(Mode mode, const Values& values) const { return alive_ && target_->store(mode, values); }

private:
  Target<Values, Mode>* target_ = nullptr;
  QPointer<QObject> alive_;
};

}  // namespace edits
