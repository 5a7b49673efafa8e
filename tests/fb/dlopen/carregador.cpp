// A library whose RUNPATH ($ORIGIN/interno) leads to the folder of another, which it opens by its
// bare name as a plugin loader would: the C library finds it only if it takes this library as the
// caller of dlopen.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) void* spedCarregaAlvo() {
  return dlopen("libspedalvo.so", RTLD_NOW | RTLD_LOCAL);
}
