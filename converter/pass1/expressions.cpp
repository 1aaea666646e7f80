#include "converter/pass1/expressions.h"

#include <cctype>
#include <cstring>

#include "converter/extend/extend.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

// Each operator: its kind of translation and the text it writes.
enum class OperatorKind { Arithmetic, Relation, Logical };

struct OperatorRule {
  Operator op;
  OperatorKind kind;
  const char* text;        // arithmetic and relation: the operator as written
  const char* testValue;   // logical: the sum that the IF line tests for
  const char* trueValue;   // logical: the result when the test holds
  const char* falseValue;  // logical: the result otherwise
};

constexpr OperatorRule kOperatorRules[] = {
    {Operator::Add, OperatorKind::Arithmetic, "+", nullptr, nullptr, nullptr},
    {Operator::Subtract, OperatorKind::Arithmetic, "-", nullptr, nullptr, nullptr},
    {Operator::Multiply, OperatorKind::Arithmetic, "*", nullptr, nullptr, nullptr},
    {Operator::Divide, OperatorKind::Arithmetic, "/", nullptr, nullptr, nullptr},
    {Operator::Equal, OperatorKind::Relation, "=", nullptr, nullptr, nullptr},
    {Operator::NotEqual, OperatorKind::Relation, "<>", nullptr, nullptr, nullptr},
    {Operator::Less, OperatorKind::Relation, "<", nullptr, nullptr, nullptr},
    {Operator::LessEqual, OperatorKind::Relation, "<=", nullptr, nullptr, nullptr},
    {Operator::Greater, OperatorKind::Relation, ">", nullptr, nullptr, nullptr},
    {Operator::GreaterEqual, OperatorKind::Relation, ">=", nullptr, nullptr, nullptr},
    // AND, OR and XOR add their 0/1 operands and test the sum.
    {Operator::Or, OperatorKind::Logical, nullptr, "0", "0", "1"},
    {Operator::And, OperatorKind::Logical, nullptr, "2", "1", "0"},
    {Operator::Xor, OperatorKind::Logical, nullptr, "1", "1", "0"},
};

const OperatorRule& RuleOf(Operator op) {
  for (const OperatorRule& rule : kOperatorRules)
    if (rule.op == op) return rule;
  return kOperatorRules[0];
}

// IF test THEN, result = whenTrue, ELSE, result = whenFalse, ENDIF.
void WriteConditionalAssignment(const char* result, const char* whenTrue, const char* whenFalse) {
  WriteFormat("%s = %s\n", result, whenTrue);
  WriteText("ELSE\n");
  WriteFormat("%s = %s\n", result, whenFalse);
  WriteText("ENDIF\n");
}

// A constant as scanned (5, 2.5, .5, &H10, &O7; a "-" belongs to the
// number) is above 0 when it has no sign and a digit other than 0.
bool IsPositiveConstant(const char* text) {
  if (text[0] == '-') return false;
  const char* digits = text[0] == '&' && text[1] != '\0' ? text + 2 : text;
  for (const char* c = digits; *c != '\0'; ++c)
    if (std::isxdigit(static_cast<unsigned char>(*c)) && *c != '0') return true;
  return false;
}

// A numeric constant as scanned, not a variable's name (a name such as A@
// or E5@ has hexadecimal letters too).
bool IsNumericLiteral(const char* text) {
  const char* start = text[0] == '-' ? text + 1 : text;
  return (*start >= '0' && *start <= '9') || *start == '.' || *start == '&';
}

bool FitsLogical(ValueType type) { return type == ValueType::Numeric || type == ValueType::StringFlag; }

}  // namespace

bool ApplyBitwise(Pass1Value& result, const Pass1Value& left, Operator op, const Pass1Value& right);

void LoadVariable(Pass1Value& result, const Pass1Value& variable) {
  if (ExtendedTranslation()) {
    // A function without parameters is called by its name alone; inside a
    // function body its parameters are variables of its own.
    if (CallDefinedFunction(result, variable, nullptr)) return;
    Pass1Value renamed = variable;
    SetText(renamed, FunctionVariableName(variable.text));
    LoadConstant(result, renamed);
    return;
  }
  LoadConstant(result, variable);
}

void LoadConstant(Pass1Value& result, const Pass1Value& constant) {
  bool isString = IsStringType(constant.type);
  const char* temporary = isString ? AllocateStringTemporary() : AllocateNumericTemporary();
  if (ExtendedTranslation() && !isString && constant.text[0] != '\0' && constant.text[0] != '"' &&
      !(constant.text[0] >= 'A' && constant.text[0] <= 'Z') && !(constant.text[0] >= 'a' && constant.text[0] <= 'z')) {
    std::string fixed = FixedPointConstant(constant.text);
    WarnLostDigits(constant.text, fixed);
    WriteFormat("%s = %s\n", temporary, fixed.c_str());
  } else
    WriteFormat("%s = %s\n", temporary, constant.text);
  MakeResult(result, temporary, isString ? ValueType::String : ValueType::Numeric);
  result.isDouble = !isString && constant.isDouble;
  bool literal = !isString && IsNumericLiteral(constant.text);
  result.positiveConstant = literal && IsPositiveConstant(constant.text);
  result.negativeConstant = literal && constant.text[0] == '-' && IsPositiveConstant(constant.text + 1);
  if (std::strlen(constant.text) < sizeof result.constant)
    std::memcpy(result.constant, constant.text, std::strlen(constant.text) + 1);
}

bool ApplyOperator(Pass1Value& result, const Pass1Value& left, Operator op, const Pass1Value& right) {
  const OperatorRule& rule = RuleOf(op);
  const char* l = left.text;
  const char* r = right.text;
  ValueType resultType = left.type;

  switch (rule.kind) {
    case OperatorKind::Arithmetic:
      // With EXTEND a truth value in arithmetic is GW-BASIC's -1 or 0.
      if (ExtendedTranslation() && (left.keyword == kTruthMarker || right.keyword == kTruthMarker) &&
          !(left.type == ValueType::String || right.type == ValueType::String)) {
        if (left.keyword == kTruthMarker) NegateInPlace(l);
        if (right.keyword == kTruthMarker) NegateInPlace(r);
      } else if (op == Operator::Add && IsStringType(left.type) && IsStringType(right.type)) {
        resultType = ValueType::String;  // string concatenation
      } else if (left.type != ValueType::Numeric || right.type != ValueType::Numeric) {
        return false;
      }
      {
        // With EXTEND a division by zero goes on as GW-BASIC goes on.
        bool checked = op == Operator::Divide && ExtendedTranslation() && right.type == ValueType::Numeric &&
                       BeginDivisionCheck(l, r, right.constant, false);
        if (checked)
          WriteFormat("%s = TAVO_X@ / TAVO_QD@\n", l);
        else
          WriteFormat("%s = %s %s %s\n", l, l, rule.text, r);
        if (checked) EndDivisionCheck();
      }
      break;

    case OperatorKind::Relation:
      // The extended translations compare strings with every relation, as
      // TAVO's IF does.
      if ((op == Operator::Equal || ExtendedTranslation()) && IsStringType(left.type) &&
          IsStringType(right.type)) {
        resultType = ValueType::StringFlag;  // 1 or 0 in the string temporary
      } else if (left.type != ValueType::Numeric || right.type != ValueType::Numeric) {
        return false;
      }
      WriteFormat("IF %s %s %s THEN\n", l, rule.text, r);
      WriteConditionalAssignment(l, "1", "0");
      break;

    case OperatorKind::Logical:
      if (!FitsLogical(left.type) || !FitsLogical(right.type)) return false;
      if (ExtendedTranslation()) return ApplyBitwise(result, left, op, right);
      WriteFormat("%s = %s + %s\n", l, l, r);
      WriteFormat("IF %s = %s THEN\n", l, rule.testValue);
      WriteConditionalAssignment(l, rule.trueValue, rule.falseValue);
      break;
  }
  ReleaseResult(right.text, right.type);
  bool isDouble = rule.kind == OperatorKind::Arithmetic && (left.isDouble || right.isDouble);
  MakeResult(result, left.text, resultType);
  result.isDouble = isDouble;
  if (ExtendedTranslation() && rule.kind != OperatorKind::Arithmetic) result.keyword = kTruthMarker;
  return true;
}

bool NegateValue(Pass1Value& result, const Pass1Value& operand) {
  if (!ExtendedTranslation() || operand.type != ValueType::Numeric) return false;
  bool isDouble = operand.isDouble;
  NegateInPlace(operand.text);
  MakeResult(result, operand.text, ValueType::Numeric);
  result.isDouble = isDouble;
  return true;
}

// EXTEND: AND, OR and XOR work bit by bit on 16-bit integers, as in
// GW-BASIC (5 AND 3 is 1); a comparison's result takes part as -1 or 0.
bool ApplyBitwise(Pass1Value& result, const Pass1Value& left, Operator op, const Pass1Value& right) {
  if (left.keyword == kTruthMarker) NegateInPlace(left.text);
  if (right.keyword == kTruthMarker) NegateInPlace(right.text);
  WriteFormat("TAVO_BA@ = %s\n", left.text);
  WriteFormat("TAVO_BB@ = %s\n", right.text);
  WriteFormat("TAVO_BO = %d\n", op == Operator::And ? 1 : op == Operator::Or ? 2 : 3);
  CallHelper(Helper::Bits);
  ReleaseResult(right.text, right.type);
  // A string comparison's result lives in a string temporary: the number
  // goes into a numeric one.
  const char* target = left.text;
  if (left.type != ValueType::Numeric) {
    ReleaseResult(left.text, left.type);
    target = AllocateNumericTemporary();
  }
  WriteFormat("%s = TAVO_Y@ + 0\n", target);
  MakeResult(result, target, ValueType::Numeric);
  return true;
}

bool NotValue(Pass1Value& result, const Pass1Value& operand) {
  if (!ExtendedTranslation()) return false;
  const char* x = operand.text;
  if (operand.keyword == kTruthMarker && FitsLogical(operand.type)) {
    // A comparison's 1 or 0 turns over and stays a truth value.
    WriteFormat("IF %s = 0 THEN\n", x);
    WriteConditionalAssignment(x, "1", "0");
    MakeResult(result, x, operand.type);
    result.keyword = kTruthMarker;
    return true;
  }
  if (operand.type != ValueType::Numeric) return false;
  // On a number NOT works on its bits: NOT x is -x-1 (NOT 0 is -1, true).
  NegateInPlace(x);
  WriteFormat("%s = %s - 1\n", x, x);
  MakeResult(result, x, ValueType::Numeric);
  return true;
}

namespace {

// GW-BASIC's \ and MOD first round both operands to integers, halves away
// from 0 (2.5 is 3, -2.5 is -3).
void RoundToInteger(const char* x) {
  WriteFormat("IF %s < 0 THEN\n", x);
  WriteFormat("%s = %s - 0.5\n", x, x);
  WriteText("ELSE\n");
  WriteFormat("%s = %s + 0.5\n", x, x);
  WriteText("ENDIF\n");
  ApplyHelperFunction(Helper::Fix, x);
}

// The quotient of the rounded operands, cut toward 0, into `quotient`. The
// operands are integers of 16 bits in GW-BASIC, so a quotient that is no
// integer is at least 1/32768 away from one: five decimal places keep it
// from rounding to the next integer. A divisor that can round to 0 is
// tested after the rounding: for 0 the left operand becomes the value of a
// division by zero, and `checked` tells the caller to close that test
// (EndDivisionCheck) after the rest of its operation.
bool IntegerQuotient(const Pass1Value& left, const Pass1Value& right, const char* quotient, bool& checked) {
  if (!ExtendedTranslation() || left.type != ValueType::Numeric || right.type != ValueType::Numeric) return false;
  RoundToInteger(left.text);
  RoundToInteger(right.text);
  checked = BeginDivisionCheck(left.text, right.text, right.constant, true);
  if (std::strcmp(quotient, left.text) != 0) WriteFormat("%s = %s\n", quotient, left.text);
  WriteFormat("%s = %s / %s\n", quotient, quotient, right.text);
  ApplyHelperFunction(Helper::Fix, quotient);
  return true;
}

}  // namespace

bool DivideIntegers(Pass1Value& result, const Pass1Value& left, const Pass1Value& right) {
  bool checked = false;
  if (!IntegerQuotient(left, right, left.text, checked)) return false;
  if (checked) EndDivisionCheck();
  ReleaseResult(right.text, right.type);
  MakeResult(result, left.text, ValueType::Numeric);
  return true;
}

// a MOD b = a - b * (a \ b), with the rounded operands: the remainder has
// the sign of a.
bool TakeRemainder(Pass1Value& result, const Pass1Value& left, const Pass1Value& right) {
  if (!ExtendedTranslation()) return false;
  const char* quotient = AllocateNumericTemporary();
  bool checked = false;
  bool fits = IntegerQuotient(left, right, quotient, checked);
  if (fits) {
    WriteFormat("%s = %s * %s\n", quotient, quotient, right.text);
    WriteFormat("%s = %s - %s\n", left.text, left.text, quotient);
    if (checked) EndDivisionCheck();
  }
  ReleaseNumericTemporary(quotient);
  if (!fits) return false;
  ReleaseResult(right.text, right.type);
  MakeResult(result, left.text, ValueType::Numeric);
  return true;
}

bool RaiseToPower(Pass1Value& result, const Pass1Value& base, const Pass1Value& exponent) {
  if (!ExtendedTranslation() || base.type != ValueType::Numeric || exponent.type != ValueType::Numeric) return false;
  // ^ binds tighter than a minus sign: -2^2 is -(2^2), though the scanner
  // takes the sign of a constant with its digits.
  bool signedBase = base.negativeConstant && !base.parenthesized;
  if (signedBase) NegateInPlace(base.text);
  PowerInPlace(base.text, exponent.text, exponent.constant);
  if (signedBase) NegateInPlace(base.text);
  ReleaseResult(exponent.text, exponent.type);
  MakeResult(result, base.text, ValueType::Numeric);
  // The minus stays outside a further power too: -2^2^2 is -((2^2)^2).
  if (signedBase) result.negativeConstant = true;
  return true;
}

void StartArguments(Pass1Value& list, const Pass1Value& first) {
  MakeResult(list, "", ValueType::Numeric);
  AppendArgument(list, list, first);
}

void AppendArgument(Pass1Value& list, const Pass1Value& before, const Pass1Value& next) {
  if (&list != &before) list = before;
  if (list.count < kMaxArguments) {
    ArgumentSlot& slot = list.arguments[list.count];
    SetText(slot, next.text);
    slot.type = next.type;
    slot.hashMark = next.hashMark;
    slot.isDouble = next.isDouble;
    slot.positiveConstant = next.positiveConstant;
  }
  ++list.count;
}

}  // namespace pass1
