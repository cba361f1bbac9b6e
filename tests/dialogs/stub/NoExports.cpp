// Stands in for a foreign or outdated library file: loadable, but without
// any of the dialog functions.
extern "C" int kartolo_unrelated_function() { return 0; }
