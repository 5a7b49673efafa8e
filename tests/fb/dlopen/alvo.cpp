// A library that lies only in a folder of its own (dlopen/interno), which no search of the system
// looks in: found by a bare name only through the RUNPATH of the library that opens it.
extern "C" __attribute__((visibility("default"))) int spedAlvoResposta() { return 42; }
