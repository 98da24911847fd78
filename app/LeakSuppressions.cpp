// In the sanitizer build: the system's D-Bus library keeps one allocation that starting SDL's video
// makes and never frees; it is not ours, so the leak checker is told to pass over it (as the window
// tests do).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
