// The sanitizers' options for every program of a sanitized tree, compiled
// in, so that a program run by hand gets them as a test run does.
//
// The stacks are unwound in full, also through the libraries built without
// frame pointers, so that what the libraries keep of their own to the end of
// a program is told from our leaks: the game library's sound drivers and the
// pad library's D-Bus connection (as tests/e2e/allegro.supp names them for
// valgrind).
extern "C" {
const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1"; }
const char* __lsan_default_suppressions() { return "leak:install_sound\nleak:libdbus-1.so\n"; }
}
