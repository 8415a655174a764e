#pragma once
// The message centre as the login reaches it: the new login's online row, handed over as values.
#include <QString>

class MessageCentre {
public:
  virtual ~MessageCentre() = default;
  // The ID the database gave the login's online row, and the row's text.
  virtual void setOnline(int id, const QString& text) = 0;
};
