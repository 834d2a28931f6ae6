// A file of its own, so that a host that does not link the library's helpers takes only this.
#include "support/host_support.h"

namespace vrtest {

const std::vector<std::string> ExportNames = [] {
    const char* const decorated[] = {
        "_VrDebug@8",           "_VrGetCurrentLang@0",  "_VrGetFirstMessage@0", "_VrGetLang@4",
        "_VrGetLangCount@0",    "_VrGetLangName@8",     "_VrGetLangNameAbbr@8", "_VrGetMessageCount@0",
        "_VrGetNextMessage@12", "_VrGetPluralStr@12",   "_VrGetStr@4",          "_VrGetStringKey@4",
        "_VrIsLangAvailable@4", "_VrOnLangSelCmdRange@4", "_VrSetCurrentLang@8", "_VrSetupDlg@4",
        "_VrSetupMenu@4",       "_VrSetupMenuForce@4",  "_VrUpdateWndMenu@4",   "__VrInit@28",
        "__VrRun@4",
    };
    std::vector<std::string> names;
    for (const char* name : decorated)
        names.push_back(ExportName(name));
    return names;
}();

const std::vector<unsigned> ExportOrdinals = {1,  2,  3,  4,  5,  6,  7,  8,  9,  20, 10,
                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 21};

} // namespace vrtest
