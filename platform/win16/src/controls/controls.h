// The edit field, the list box and the combo box: the platform's own control classes
// that keep a model of their content. The machine registers them when it
// starts.
#pragma once

namespace win16 {

void RegisterEditControl();    // the class "edit"
void RegisterListBoxControl(); // the class "listbox"
// The classes "ComboBox" and "ComboLBox", its dropped list; after the edit
// field and the list box, which it is built from.
void RegisterComboBoxControl();

} // namespace win16
