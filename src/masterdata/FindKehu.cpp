#include "masterdata/FindKehu.h"

#include "widgets/Forms.h"

LORVAN_FORM(FindKehu, Forms::Kind::Window)

FindKehu::FindKehu() : partners::PartnerFind(partners::customer()) {}

