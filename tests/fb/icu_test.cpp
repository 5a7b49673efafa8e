// The engine's search for ICU made short (src/fb/icu.cpp): the dlopen that the engine's calls reach
// is the program's; a version of ICU that is not there fails at once, looked for only in the folder
// of the ICU that the process holds, with the system's own message; the one the process holds opens
// as before; any other name goes through the system's search untouched.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <string>

namespace {

// The path of the libicuuc that the process holds (Qt's), or empty.
std::string icuDoProcesso() {
  std::string caminho;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* dados) {
        const char* nome = info->dlpi_name;
        const char* barra = nome ? std::strrchr(nome, '/') : nullptr;
        if (!barra || std::strncmp(barra + 1, "libicuuc.so.", 12) != 0) return 0;
        *static_cast<std::string*>(dados) = nome;
        return 1;
      },
      &caminho);
  return caminho;
}

std::string erroDoSistema() {
  const char* e = dlerror();
  return e ? e : "";
}

TEST(BuscaDoIcu, TheEnginesCallsReachTheProgramsDlopen) {
  // The global scope's first dlopen, to which a library loaded later (the engine) binds, is the
  // program's own, and not the C library's.
  void* global = dlsym(RTLD_DEFAULT, "dlopen");
  EXPECT_EQ(global, reinterpret_cast<void*>(&dlopen));
  Dl_info info{};
  ASSERT_NE(dladdr(global, &info), 0);
  EXPECT_EQ(std::strstr(info.dli_fname, "libc.so"), nullptr) << info.dli_fname;
}

TEST(BuscaDoIcu, AMissingVersionFailsAtOnceBesideTheIcuOfTheProcess) {
  const std::string icu = icuDoProcesso();
  if (icu.empty()) GTEST_SKIP() << "este processo não tem ICU";
  const std::string pasta = icu.substr(0, icu.rfind('/'));
  dlerror();
  for (const char* nome : {"libicuuc.so.4_19", "libicuuc.so.419", "libicui18n.so.5_2", "libicuuc.so.52"}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(dlopen(nome, RTLD_LAZY), nullptr);
    // The system's message (in the system's language) names the file where it was looked for.
    EXPECT_THAT(erroDoSistema(), testing::StartsWith(pasta + "/" + nome + ": "));
  }
}

TEST(BuscaDoIcu, TheIcuOfTheProcessOpensByItsNameAsBefore) {
  const std::string icu = icuDoProcesso();
  if (icu.empty()) GTEST_SKIP() << "este processo não tem ICU";
  const std::string nome = icu.substr(icu.rfind('/') + 1);
  void* pelaPasta = dlopen(icu.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(pelaPasta, nullptr) << erroDoSistema();
  void* peloNome = dlopen(nome.c_str(), RTLD_LAZY);
  EXPECT_EQ(peloNome, pelaPasta) << erroDoSistema();
  if (peloNome) dlclose(peloNome);
  dlclose(pelaPasta);
}

TEST(BuscaDoIcu, OtherNamesGoThroughTheSystemsSearch) {
  // Found by the system's search, as the engine finds its own libraries.
  void* m = dlopen("libm.so.6", RTLD_LAZY);
  EXPECT_NE(m, nullptr) << erroDoSistema();
  if (m) dlclose(m);
  // A missing name keeps its bare name in the system's message: no folder was put before it.
  dlerror();
  EXPECT_EQ(dlopen("libnaoexiste-sped.so", RTLD_LAZY), nullptr);
  EXPECT_THAT(erroDoSistema(), testing::StartsWith("libnaoexiste-sped.so: "));
  // The process itself.
  void* proprio = dlopen(nullptr, RTLD_LAZY);
  EXPECT_NE(proprio, nullptr);
  if (proprio) dlclose(proprio);
}

// A library that opens a bare name through its own RUNPATH finds it: the program's dlopen reaches
// the C library's by a jump, so the C library takes that library, and not the program, as the
// caller. The same name opened by the program itself is not found: it is in no folder of its own.
TEST(BuscaDoIcu, ALibraryOpensABareNameThroughItsOwnRunpath) {
  dlerror();
  EXPECT_EQ(dlopen("libspedalvo.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(dlopen("libspedalvo.so", RTLD_NOW), nullptr);
  void* carregador = dlopen(CARREGADOR_DLOPEN, RTLD_NOW);
  ASSERT_NE(carregador, nullptr) << erroDoSistema();
  const auto carrega = reinterpret_cast<void* (*)()>(dlsym(carregador, "spedCarregaAlvo"));
  ASSERT_NE(carrega, nullptr) << erroDoSistema();
  void* alvo = carrega();
  ASSERT_NE(alvo, nullptr) << erroDoSistema();
  const auto resposta = reinterpret_cast<int (*)()>(dlsym(alvo, "spedAlvoResposta"));
  ASSERT_NE(resposta, nullptr);
  EXPECT_EQ(resposta(), 42);
  dlclose(alvo);
  dlclose(carregador);
}

}  // namespace
