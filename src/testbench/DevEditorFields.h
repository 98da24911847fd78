// The component fields a developer may set with --set Type.field=value.
#pragma once

namespace testbench {
void registerDevEditorFields();
}
