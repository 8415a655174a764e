#include "masterdata/GysFind.h"

#include "widgets/Forms.h"

LORVAN_FORM(GysFind, Forms::Kind::Window)

GysFind::GysFind() : partners::PartnerFind(partners::supplier()) {}

