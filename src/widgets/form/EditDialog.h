#pragma once
// One pattern for every list and its edit dialog. The list opens the dialog with itself, a mode and
// the row's values (`openFor`); the dialog's OK hands what it collected back (`store`), and the list
// answers whether it was stored: then the dialog closes (or, in an add mode that stays open, clears
// for the next entry), while a refusal keeps what was typed. Neither side reads the other's widgets:
// the values travel typed, the mode is an enum of the pair, and nothing is left in module state.
#include <QObject>
#include <QPointer>

#include "widgets/form/SavableText.h"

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

// The caller a dialog keeps, forgotten when the list's window goes. Given the dialog, the texts
// typed into it are looked at before they are handed back (savable::checkTexts).
template <class Values, class Mode>
class Caller {
public:
  void set(Target<Values, Mode>* target, QObject* dialog = nullptr) {
    target_ = target;
    alive_ = dynamic_cast<QObject*>(target);
    dialog_ = dialog;
  }
  explicit operator bool() const { return !alive_.isNull(); }
  // Hands the values back; false when a text cannot be saved (the person was told which box
  // holds it), or when the list refused them or is gone.
  bool store(Mode mode, const Values& values) const {
    return alive_ && savable::checkDialog(dialog_) && target_->store(mode, values);
  }

private:
  Target<Values, Mode>* target_ = nullptr;
  QPointer<QObject> alive_;
  QPointer<QObject> dialog_;
};

}  // namespace edits
