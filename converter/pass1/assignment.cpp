#include "converter/pass1/assignment.h"

#include <cstdlib>
#include <cstring>

#include "converter/extend/extend.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

void VariableTarget(Pass1Value& target, const Pass1Value& variable) {
  MakeResult(target, variable.text, variable.type);
}

// target = x: a numeric target takes a number, a string target a string or a
// string-comparison result.
bool Assign(const Pass1Value& target, const Pass1Value& value) {
  // With EXTEND a comparison's truth value is a number: -1 or 0, as in
  // GW-BASIC (the translation keeps 1 or 0 for the logical operators).
  if (ExtendedTranslation() && target.type == ValueType::Numeric && value.keyword == kTruthMarker) {
    NegateInPlace(value.text);
    WriteFormat("%s = %s\n", target.text, value.text);
    ReleaseResult(value.text, value.type);
    return true;
  }
  if (IsStringType(target.type) != IsStringType(value.type)) return false;
  if (ExtendedTranslation()) CheckIntegerRange(target, value);
  WriteFormat("%s = %s\n", target.text, value.text);
  ReleaseResult(value.text, value.type);
  return true;
}

namespace {

// Digits of at most 32768: its negation is an integer.
bool IsSmallWholeConstant(const char* x) {
  const size_t length = std::strlen(x);
  if (length == 0 || length > 5 || std::strspn(x, "0123456789") != length) return false;
  return std::atol(x) <= 32768;
}

}  // namespace

bool AssignNegated(const Pass1Value& target, const Pass1Value& value) {
  if (target.type != ValueType::Numeric || value.type != ValueType::Numeric) return false;
  if (ExtendedTranslation() && IsIntegerTarget(target) && !IsSmallWholeConstant(value.constant)) {
    // The range is tested on the negated value (-A% is 32768 for A% = -32768).
    WriteFormat("%s = -%s\n", value.text, value.text);
    Pass1Value negated = value;
    negated.constant[0] = '\0';
    CheckIntegerRange(target, negated);
    WriteFormat("%s = %s\n", target.text, value.text);
    ReleaseResult(value.text, value.type);
    return true;
  }
  WriteFormat("%s = -%s\n", target.text, value.text);
  ReleaseResult(value.text, value.type);
  return true;
}

// MID$(s$, n[, m]) = x$: the characters of s$ from n on are replaced by
// those of x$, at most m of them and never beyond the end of s$, whose
// length stays. Built from LEFT$ and RIGHT$:
//   x$ = LEFT$(x$, m); k = LEN(x$), at most LEN(s$)-n+1; r = LEN(s$)-n+1-k;
//   s$ = LEFT$(s$, n-1) + LEFT$(x$, k) + RIGHT$(s$, r).
// Pass 2 folds a copied value into the one statement that reads it next,
// so the temporaries read more than once are first changed in place.
bool AssignMid(const Pass1Value& variable, const Pass1Value& start, const Pass1Value* length,
               const Pass1Value& source) {
  if (!ExtendedTranslation() || variable.type != ValueType::String || start.type != ValueType::Numeric ||
      source.type != ValueType::String || (length != nullptr && length->type != ValueType::Numeric))
    return false;
  const char* s = variable.text;
  const char* n = start.text;
  const char* x = source.text;
  WriteFormat("%s = %s - 1\n", n, n);
  WriteFormat("%s = LEFT$(%s,%s)\n", x, x, length != nullptr ? length->text : "80");
  const char* k = AllocateNumericTemporary();
  const char* r = AllocateNumericTemporary();
  WriteFormat("%s = LEN(%s)\n", k, x);
  WriteFormat("%s = LEN(%s)\n", r, s);
  WriteFormat("%s = %s - %s\n", r, r, n);
  WriteFormat("IF %s < %s THEN\n", r, k);
  WriteFormat("%s = %s\n", k, r);
  WriteText("ENDIF\n");
  WriteFormat("%s = %s - %s\n", r, r, k);
  WriteFormat("%s = LEFT$(%s,%s)\n", x, x, k);
  const char* right = AllocateStringTemporary();
  WriteFormat("%s = %s\n", right, s);
  WriteFormat("%s = RIGHT$(%s,%s)\n", right, right, r);
  const char* left = AllocateStringTemporary();
  WriteFormat("%s = %s\n", left, s);
  WriteFormat("%s = LEFT$(%s,%s)\n", left, left, n);
  WriteFormat("%s = %s + %s\n", left, left, x);
  WriteFormat("%s = %s + %s\n", left, left, right);
  WriteFormat("%s = %s\n", s, left);
  ReleaseStringTemporary(left);
  ReleaseStringTemporary(right);
  ReleaseNumericTemporary(r);
  ReleaseNumericTemporary(k);
  if (length != nullptr) ReleaseResult(length->text, length->type);
  ReleaseResult(start.text, start.type);
  ReleaseResult(source.text, source.type);
  return true;
}

}  // namespace pass1
