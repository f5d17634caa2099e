/*
 * Reads the manager entry's raw answer into strings and copies the name it gives into the host's
 * add-in list.
 */
#include "module_entries.h"

namespace sheethost {

ManagerAnswer ReadManagerAnswer(const sheet::ValueRecord *answer)
{
    ManagerAnswer result{sheet::FormatValue(answer), ""};
    // A counted text: its length byte, then the characters.
    if (answer != nullptr && answer->type == sheet::kTypeStr && answer->value.text != nullptr) {
        result.name.assign(reinterpret_cast<const char *>(answer->value.text + 1),
                           answer->value.text[0]);
    }
    return result;
}

void NameAddIn(sheet::Host &host, const std::string &modulePath, const ManagerAnswer &answer)
{
    // An answer that is no text, or an empty one, leaves the listed name alone.
    if (answer.name.empty()) {
        return;
    }
    for (auto &addIn : host.AddIns()) {
        if (addIn.path == modulePath) {
            addIn.name = answer.name;
        }
    }
}

} // namespace sheethost
