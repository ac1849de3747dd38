// Loads the module named on the command line with dlopen into this process,
// which links nothing of the project: the module (and the platform library
// it pulls in) must load into any program that asks, with the loader as it
// comes. A module that cannot (room in the static thread-storage block, a
// symbol missing) fails the run with the loader's reason.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
    return 2;
  }
  // The loader untuned: run again without the settings that give more room.
  if (std::getenv("GLIBC_TUNABLES")) {
    unsetenv("GLIBC_TUNABLES");
    execv("/proc/self/exe", argv);
    std::perror("execv");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  std::printf("loaded %s\n", argv[1]);
  return 0;
}
