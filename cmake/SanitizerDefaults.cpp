// Built into every program of a sanitized build.
//
// The leak check at exit also scans each thread's dynamic TLS, as recorded by
// its hook on __tls_get_addr; with the GL driver's libraries loaded at run time
// that record can hold a slot the C library has since reused, and the check
// crashes reading it. Without the hook the check still scans the heap, the
// stacks, the globals and the static TLS.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
