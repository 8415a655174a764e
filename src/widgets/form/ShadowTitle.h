#pragma once
// A window's heading drawn twice: a grey copy a pixel right of and below the navy one.
class QFont;
class QString;
class QWidget;

QWidget* shadowTitle(QWidget* parent, const QString& titleName, const QString& shadowName, const QString& text,
                     const QFont& font);
