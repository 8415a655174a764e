// Registers this area's forms with the form registry.
void register_warehouse() {}
