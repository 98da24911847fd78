// Leak-checker suppressions of the gl tests in the sanitizer build: SDL's video start keeps a
// D-Bus connection for the life of the process, which the checker reports at exit.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
