#pragma once
// Every subsystem's forms; main() calls it first, tests call it too.
void registerAllForms();
