// Built only into the library that carries its own C++ runtime
// (-static-libstdc++). That runtime allocates its exception emergency pool,
// about 72 KB, when the library is loaded and never frees it: without this,
// every load and unload of the plug-in would leave one pool on the host's heap.

// libstdc++'s hook that frees the pool (valgrind calls it at exit); no header declares it.
namespace __gnu_cxx {
void __freeres();
}

namespace {
// Destructor priority 101 runs last, after the static destructors of the
// library and its runtime: nothing of the library runs once the pool is gone.
__attribute__((destructor(101))) void FreeRuntimePool() { __gnu_cxx::__freeres(); }
}  // namespace
