// Strings that DOS leaves in memory (a found file name, the current
// directory) copied into a string target.
#pragma once

#include "compiler/codegen/emitter.h"

namespace tavoc {

// After a DOS call, with SI = the string DOS left, DI = the target and the
// flags from the success test: not equal (a failure) puts AL into ERROR and
// makes the target empty; equal copies the string with its zero byte,
// reading it through ES with `throughEs` (the string lies in the PSP of a
// program whose data segment is elsewhere).
void EmitCopyDosString(Assembler& a, bool throughEs);

}  // namespace tavoc
