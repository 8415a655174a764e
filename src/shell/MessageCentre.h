#pragma once
// The message centre as the login reaches it: the login's row in the online list, which the centre
// watches for a log-off from another workstation and deletes when the program ends.
#include <QString>

class MessageCentre {
public:
  virtual ~MessageCentre() = default;
  virtual void setOnline(int id, const QString& text) = 0;
};
