// The embedded engine's search for ICU, made short.
//
// At its first connection in a process (a creation or an attachment), the Firebird 3 engine looks
// for the ICU library by trying every version from 4.0 to 7.9 in turn: `libicuuc.so.4`,
// `libicuuc.so.4_19`, `libicuuc.so.419`, … down to the one installed (72 on Debian 12), each name
// given to dlopen several times. No setting of the engine changes that loop (`icu_versions` in
// fbintl.conf chooses only the ICU of its collations). Each name that is not there sends the
// dynamic linker through every library folder of the system and maps and unmaps its cache
// (/etc/ld.so.cache): some 950 unmappings of a process with several threads, each of which stops
// the processors that ran them. That took about 1 s of a creation's 1.2 s on a quiet machine and 3
// to 10 s on a busy one (load 20 on 8 cores), all of it inside one call of the engine, which no
// signal can shorten.
//
// The programs already hold ICU (Qt uses it), so the folder of its libraries is known: a name of
// ICU's that the engine asks for without a folder is looked for there alone, where the system's
// search would find it too. The one the process holds is found at once, by its name, as before; a
// version that is not there fails at once with the system's own "cannot open shared object file",
// which is what the engine expects of a version that is missing. Every other name goes to the
// system's dlopen untouched. A process without ICU (none of the programs) is not changed either.
//
// The programs export this dlopen (see CMakeLists.txt), so that the engine's calls, and every
// other library's, reach it; it passes them on to the C library's by a jump, never a call. The C
// library takes the library that called dlopen (whose RUNPATH, $ORIGIN and namespace the search of
// a bare name uses) from the return address it finds: after a jump that is still the caller's,
// after a call it would be this program's, and every library of the process would lose its own
// folders. A compiler may make a call of a tail call (it does without optimisation, and with
// -fno-omit-frame-pointer); so the entry is written in assembly, and the choice of where to go is
// made in C (dlopenTarget) before the jump.
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

using Dlopen = void* (*)(const char*, int);

Dlopen systemDlopen() {
  static std::atomic<Dlopen> real{nullptr};
  Dlopen f = real.load(std::memory_order_acquire);
  if (!f) {
    f = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    real.store(f, std::memory_order_release);
  }
  return f;
}

const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

struct Search {
  explicit Search(const char* name) : wanted(name) {}
  const char* wanted;     // the name asked for
  bool loaded = false;    // an object of that name is in the process
  std::string icuFolder;  // the folder of the process's ICU (its libicuuc)
};

int visit(dl_phdr_info* info, size_t, void* data) {
  auto* s = static_cast<Search*>(data);
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  const char* base = baseName(info->dlpi_name);
  if (std::strcmp(base, s->wanted) == 0) {
    s->loaded = true;
    return 1;
  }
  if (s->icuFolder.empty() && std::strncmp(base, "libicuuc.so.", 12) == 0 && base != info->dlpi_name)
    s->icuFolder.assign(info->dlpi_name, base - 1);
  return 0;
}

// A name of ICU's asked for without a folder.
__attribute__((noinline)) void* openIcu(const char* file, int mode) {
  Search s(file);
  dl_iterate_phdr(visit, &s);
  if (s.loaded || s.icuFolder.empty()) return systemDlopen()(file, mode);
  return systemDlopen()((s.icuFolder + '/' + file).c_str(), mode);
}

}  // namespace

// Where a dlopen(file, mode) goes: to openIcu for a name of ICU's without a folder, else to the
// C library's dlopen. Called by the entry below, which then jumps there with the caller's
// arguments and return address.
extern "C" __attribute__((visibility("hidden"), used)) void* spedDlopenTarget(const char* file) {
  if (file && std::strncmp(file, "libicu", 6) == 0 && !std::strchr(file, '/'))
    return reinterpret_cast<void*>(&openIcu);
  return reinterpret_cast<void*>(systemDlopen());
}

#if defined(__x86_64__)
// The arguments (rdi, rsi) are kept across the call of spedDlopenTarget (pushed, with the stack
// aligned to 16 bytes for it), then the jump: the return address on the stack is the caller's.
__asm__(R"(
    .text
    .globl dlopen
    .type dlopen, @function
    .p2align 4
dlopen:
    .cfi_startproc
    pushq %rdi
    .cfi_adjust_cfa_offset 8
    pushq %rsi
    .cfi_adjust_cfa_offset 8
    subq $8, %rsp
    .cfi_adjust_cfa_offset 8
    call spedDlopenTarget
    addq $8, %rsp
    .cfi_adjust_cfa_offset -8
    popq %rsi
    .cfi_adjust_cfa_offset -8
    popq %rdi
    .cfi_adjust_cfa_offset -8
    jmp *%rax
    .cfi_endproc
    .size dlopen, .-dlopen
)");
#elif defined(__aarch64__)
// The arguments (x0, x1) and the link register (the caller's return address) are kept across the
// call of spedDlopenTarget, then restored before the jump.
__asm__(R"(
    .text
    .globl dlopen
    .type dlopen, %function
    .p2align 4
dlopen:
    .cfi_startproc
    stp x29, x30, [sp, #-32]!
    .cfi_def_cfa_offset 32
    .cfi_offset 29, -32
    .cfi_offset 30, -24
    mov x29, sp
    stp x0, x1, [sp, #16]
    bl spedDlopenTarget
    mov x16, x0
    ldp x0, x1, [sp, #16]
    ldp x29, x30, [sp], #32
    .cfi_def_cfa_offset 0
    .cfi_restore 29
    .cfi_restore 30
    br x16
    .cfi_endproc
    .size dlopen, .-dlopen
)");
#else
#error "dlopen's entry (a jump to the C library's) is written for x86_64 and aarch64 only"
#endif
