// The edit field and the list box: the platform's own control classes
// that keep a model of their content. The machine registers them when it
// starts.
#pragma once

namespace win16 {

void RegisterEditControl();    // the class "edit"
void RegisterListBoxControl(); // the class "listbox"

} // namespace win16
