#pragma once
// A header field of a document: a list and, where the choice is held apart from the list, a
// read-only box laid over it that shows the choice while the list's arrow stays visible. A click
// anywhere on the field opens the list.
#include <QWidget>

class QComboBox;
class QLineEdit;

class ChoiceField : public QWidget {
public:
  // `boxName` empty: the list is editable and holds the choice itself.
  ChoiceField(QWidget* parent, const QString& comboName, const QString& boxName);

  QComboBox* combo() const { return combo_; }
  QLineEdit* box() const { return box_; }
  QString text() const;                // the choice as shown
  void setText(const QString& text);
  void setListVisible(bool visible);   // a browsed document shows its choice without the list

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QComboBox* combo_;
  QLineEdit* box_ = nullptr;
};
