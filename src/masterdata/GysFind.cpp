#include "masterdata/GysFind.h"

#include "shell/Forms.h"

LORVAN_FORM(GysFind, Forms::Kind::Window)

GysFind::GysFind() : partners::PartnerFind(partners::supplier()) {}

