// The 32-bit two's-complement negation used by the long routines and
// generators: neg low; jae +1; inc high; neg high.
#pragma once

#include "compiler/codegen/emitter.h"

namespace tavoc {

inline void EmitNegateDXAX(Assembler& a) {
  Label noBorrow = a.NewLabel();
  a(Op("neg ax"));
  a.Jump(Op("jae r8"), noBorrow);
  a(Op("inc dx"));
  a.Bind(noBorrow);
  a(Op("neg dx"));
}

inline void EmitNegateCXBX(Assembler& a) {
  Label noBorrow = a.NewLabel();
  a(Op("neg bx"));
  a.Jump(Op("jae r8"), noBorrow);
  a(Op("inc cx"));
  a.Bind(noBorrow);
  a(Op("neg cx"));
}

}  // namespace tavoc
