// The editor values of the route authoring tools, for --set and the inspector.
#pragma once

namespace testbench {

void registerRouteEditorFields();

}  // namespace testbench
