#pragma once
// Base of every window: Form_Load runs once after creation, Form_Unload when it closes.
#include <QWidget>

class Form : public QWidget {
  Q_OBJECT
public:
  explicit Form(QWidget* parent = nullptr);
  virtual void Form_Load() {}
  // Set `cancel` to keep the form open.
  virtual void Form_Unload(bool& cancel) { (void)cancel; }

protected:
  void closeEvent(QCloseEvent* event) override;
};

// Called by the registry once after creating a form of any widget class.
void runFormLoad(QWidget* w);
