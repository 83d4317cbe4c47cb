// The program's modules: shared objects beside the program file (else in the
// package directory the program was built into), loaded at their first use
// so that a program start loads none of the libraries they bring.
#pragma once

#include <string>

namespace rt {

struct LoadedModule {
  void* handle = nullptr;
  std::string problem;  // why there is no handle, naming the module
};

// The module's file; empty when it is in neither place.
std::string moduleFile(const char* name);

// Loads the module (lazy binding: of the many functions the libraries it
// brings offer, only the few used are looked up).
LoadedModule loadModule(const char* name);

}  // namespace rt
