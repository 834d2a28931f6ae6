// The name under which the library exports a function of the public header. One header, two
// export tables: on x86 every function is stdcall and exported by its decorated name
// (_VrGetStr@4, __VrInit@28); on x86-64 there is no decoration and the name is the declared
// one (VrGetStr, _VrInit). Tests name exports the x86 way and ask here for this build's name.
#pragma once

#include <string>
#include <string_view>

namespace vrtest {

inline std::string ExportName(std::string_view x86Name)
{
    if (sizeof(void*) == 4)
        return std::string(x86Name);
    x86Name.remove_prefix(1);  // the underscore the decoration adds
    return std::string(x86Name.substr(0, x86Name.find('@')));
}

} // namespace vrtest
