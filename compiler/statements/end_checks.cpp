// The end-of-compile checks of the control structures: what is still open
// after the last line is reported, one message per loop or level.
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/statements/control_flow.h"

namespace tavoc {

void ReportOpenStructures(CompileState& state) {
  const ControlFlowState& control = state.control;
  // FOR loops name their loop label, "#" and the FOR's line number.
  for (const ForNextTable::Entry& entry : control.forNext.entries) {
    if (entry.label == 0) continue;
    ReportError(state, "      ** E021 ** FOR without NEXT at Source Line: " +
                           state.symbols.At(entry.label).name);
  }
  for (int level = 0; level < control.ifStack.IfDepth; ++level) {
    MessageOut(state, "      ** E040 ** Block IF Statement Without Matching ENDIF Statement", true);
    CountError(state);
  }
  for (int level = 0; level < control.whileStack.WhileDepth; ++level) {
    MessageOut(state, "      ** E043 ** WHILE Statement Without Matching WEND Statement", true);
    CountError(state);
  }
}

}  // namespace tavoc
