#include "masterdata/FindKehu.h"

#include "shell/Forms.h"

LORVAN_FORM(FindKehu, Forms::Kind::Window)

FindKehu::FindKehu() : partners::PartnerFind(partners::customer()) {}

