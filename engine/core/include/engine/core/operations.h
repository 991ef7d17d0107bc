#pragma once
// Bindable operations by name: what buttons, animation events and the runner's `call` reach.
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class Component;

// Runs the operation `name` that the component declares in its visit(); false if it has none.
bool invokeOperation(Component& component, std::string_view name);
std::vector<std::string> operationNames(Component& component);

} // namespace yb
