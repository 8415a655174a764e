#pragma once
// A header field of a document: a list and, where the choice is held apart from the list, a box
// laid over it that shows the choice while the list's arrow stays visible. A box that only shows
// the choice is read-only and a click anywhere on it opens the list; a box that can also be typed
// into completes from the list, opens it from its arrow (or F4, Alt+Down), takes the focus back
// when the list closes (at once when it has nothing to show), chooses the next or the previous entry of the list by Down and Up, and is
// read-only only while a saved document is shown.
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;

class ChoiceField : public QWidget {
public:
  // `boxName` empty: the list is editable and holds the choice itself.
  ChoiceField(QWidget* parent, const QString& comboName, const QString& boxName, bool typeable = false);

  QComboBox* combo() const { return combo_; }
  QLineEdit* box() const { return box_; }
  QString text() const;                // the choice as shown
  void setText(const QString& text);
  void setListVisible(bool visible);   // a browsed document shows its choice without the list
  // A saved document shown: a typeable box takes no typing until a new document is started.
  void setBrowsing(bool browsing);
  // Runs each time the list opens, so the list shows what its table holds now; what the field
  // shows is kept.
  void setRefill(std::function<void()> refill);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void openList();
  void choose(int step);   // the entry `step` after the one shown takes its place

  QComboBox* combo_;
  QLineEdit* box_ = nullptr;
  bool typeable_ = false;
};
