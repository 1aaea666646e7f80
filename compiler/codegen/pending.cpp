// Temporary empty bodies of the code generator's entry points, so the front
// end links and runs before code generation exists. Replaced by the emitter,
// the dispatcher, the run-time library and the image writers.
#include "compiler/codegen/codegen.h"
#include "compiler/output/image_writers.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

void EmitByte(CompileState&, uint8_t) {}
void EmitPrologue(CompileState&) {}
void StatementDispatcher(CompileState&) {}
void PlaceRoutinesInData(CompileState&) {}
void ReserveDecimalCells(CompileState&) {}
void AppendRoutinesToCode(CompileState&) {}
void AssembleComImage(CompileState&) {}
void AppendExitSequence(CompileState&) {}
void WriteCom(CompileState&) {}
void WriteExe(CompileState&) {}

}  // namespace tavoc
