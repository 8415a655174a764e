#pragma once
// The installer's one window: no title bar, our own picture behind a few text buttons that
// install the database server, install lorvan's databases and start the client setup, open the
// read-me page, or quit. Moved by dragging its background. Its messages carry its own title
// (kTitle); each question names the file it is about, and an install ends by saying what it did.
#include <QPixmap>
#include <QWidget>

#include "launcher/Install.h"

class QLabel;

class Setup_ : public QWidget {
  Q_OBJECT
public:
  static const QString kTitle;   // "Pellago 安装程序": the window's and every message's title

  explicit Setup_(const install::Medium& medium, QWidget* parent = nullptr);

  void Js_Click();       // 安装数据库
  void Js1_Click();      // 安装软件
  void Js2_Click();      // 安装客户端 (the last part of 安装软件)
  void Js3_Click();      // 帮助
  void Label1_Click();   // 退出

  // The hints as the mouse moves over a button or the background.
  void Js_MouseMove();
  void Js1_MouseMove();
  void Js2_MouseMove();
  void Js3_MouseMove();
  void Label1_MouseMove();
  void Form_MouseMove();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;   // the picture, and a dark pane behind a hint
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void showHint(int marker, const QString& text);
  void setQuitColour(const QColor& colour);
  enum class Outcome { Installed, Kept, Failed };
  Outcome installOne(const QString& folder, const install::Database& database);
  // Installs the databases from `first` on in their order, stopping at the first that fails; when
  // none failed, starts the client setup and says what was installed and kept, and where.
  void installFrom(int first);

  install::Medium medium_;
  QPixmap picture_;    // the background, drawn at the window's size
  QPoint pressedAt_;   // where the pointer was pressed, in screen coordinates
  QPoint windowAt_;    // where the window was then
  QLabel* Js1;
  QLabel* Js;
  QLabel* Js3;
  QLabel* Js2;
  QLabel* Label1;
  QLabel* Label4;
  QLabel* Ree;
  QLabel* Label2[3];
};
