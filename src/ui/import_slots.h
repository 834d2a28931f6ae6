// The import slots of a module mapped in this process (import_slots.cpp).
#pragma once

#include <windows.h>

#include <functional>

namespace vr {

constexpr DWORD ImportModuleCapacity = 1024;  // modules whose unlisted delay-load descriptors are kept

struct ImportSlot {
    void** slot;
    const char* dll;       // as the module names it, or null
    const char* function;  // null when imported by ordinal or the module keeps no name table
    bool unbound;          // a delay-load slot that still leads to the module's binding code
};
using SlotVisitor = std::function<void(const ImportSlot&)>;

// Each slot of the import table and of the delay-load descriptors; where the delay-import
// directory lists none, those naming unlistedDll (if not null) are searched for in the image.
void ForEachImportSlot(HMODULE module, const char* unlistedDll, const SlotVisitor& visit);
// Whether the slot names that function of that DLL (the DLL's name in any case).
bool NamesFunction(const ImportSlot& slot, const char* dll, const char* function);

} // namespace vr
