// Forms: buttons and entry fields over a window. (Being built.)
#include "kit/kit.h"

namespace kit {

void Kit::KitSetFormData(int window, std::span<uint8_t> record) { forms_.records[window] = record; }
void Kit::KitLoadForm(std::string_view, int, int) {}
void Kit::KitShowForm() {}
void Kit::KitSetFocus(int field) { forms_.focus = field; }
void Kit::KitSetFieldState(int, int) {}
void Kit::KitSetEnterEndsEntry(int flag) { forms_.enterEndsEntry = forms_.enterEndsEntry || flag != 0; }
void Kit::DrawForm(int) {}
void Kit::FormsWindowClosed(int window) {
  forms_.records.erase(window);
  forms_.fieldCount.erase(window);
}
int Kit::FormInput(const Input&) { return 0; }

}  // namespace kit
