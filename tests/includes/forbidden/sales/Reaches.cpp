// A sales source that reaches up into the shell: the include check must refuse it.
#include "sales/Reaches.h"
#include "shell/DuvaDe.h"
