// Registers the shell's forms with the form registry.
#include "shell/Forms.h"

void register_shell() {}
