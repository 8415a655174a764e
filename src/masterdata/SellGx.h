#pragma once
// The process picker: lists the processes recorded for a line's goods and hands the chosen one
// back to the document that opened it.
#include <QPointer>

#include "core/Protocols.h"
#include "widgets/form/Form.h"

class QListWidget;
class QListWidgetItem;

class SellGx : public Form, public ProcessPicker {
  Q_OBJECT
public:
  SellGx();
  // ProcessPicker: `caller` takes the chosen process (nullptr: nobody); left and top in twips.
  void Gxload(ProcessPickerProtocol* caller, int left, int top, const QString& goods) override;

  void List1_Click(QListWidgetItem* item);

private:
  QListWidget* List1;
  ProcessPickerProtocol* caller_ = nullptr;
  QPointer<QObject> callerObject_;   // set when the caller is a window, which may close first
  bool callerIsObject_ = false;
};
