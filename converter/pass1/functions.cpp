#include "converter/pass1/functions.h"

#include "converter/extend/extend.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"
#include "parser.hpp"

namespace pass1 {

namespace {

// The forms a function row can take. x is the numeric argument's result,
// s a string argument's temporary, T a new numeric and S a new string
// temporary; "in place" means the argument's temporary becomes the result.
enum class Form {
  // Forms with a numeric result.
  InPlace,               // F(x): format (x, x), in place
  Random,                // RND or RND(x): format (T) or (x)
  FromString,            // F(s): format (T, s), s released
  Varptr,                // VARPTR(x) in place, VARPTR(s) into T, VARPTR(#x) not supported
  Instr,                 // INSTR(a, b) or INSTR(n, a, b): format (T, a, b)
  Point,                 // POINT(x, y): format (x, y, x); POINT(x) not supported
  Plain,                 // F: format (T)
  Unsupported,           // F: message, new T
  EndOfFile,             // EOF(x): message, x
  UnsupportedNumeric,    // F(x): message, x
  UnsupportedEither,     // F(x): message, x; F(s): message, new T, s released
  UnsupportedFromString, // F(s): message, new T, s released
  Screen,                // SCREEN(a, b[, c]): message, a
  Pmap,                  // PMAP(a, b): message, a
  // Forms with a string result, from here on.
  FromNumber,            // F$(x): format (S, x), x released
  StringOf,              // STRING$(n, x or s): format (S, n, x or s)
  LeftOrRight,           // F$(s, n): format (s, s, n), in place
  Mid,                   // MID$(s, a, b) or MID$(s, a)
  PlainString,           // F$: format (S)
  UnsupportedString,     // F$: message, new S
  UnsupportedNumberToString,  // F$(x): message, new S, x released
  InputString,           // INPUT$(n[, [#]f]): message, new S
  IoctlString,           // IOCTL$([#]f): message, new S
  VarptrString,          // VARPTR$(x): message, new S; VARPTR$(s): message, s
};

bool HasStringResult(Form form) { return form >= Form::FromNumber; }

struct FunctionRow {
  int keyword;
  Form form;
  const char* text;     // the line's format, or the name in the "not supported" message
  const char* warning;  // a line written after the translation, or null
};

constexpr const char* kRandomWarning = "* See TAVO.DOC for info on RND function\n";

constexpr FunctionRow kFunctions[] = {
    // Numeric functions.
    {KW_ABS, Form::InPlace, "%s = ABS (%s)\n", nullptr},
    {KW_POS, Form::InPlace, "%s = POS(%s)\n", nullptr},
    {KW_PEEK, Form::InPlace, "%s = PEEK(%s)\n", nullptr},
    {KW_INP, Form::InPlace, "%s = INP(%s)\n", nullptr},
    {KW_RND, Form::Random, "%s = RND(0)\n", kRandomWarning},
    {KW_LOC, Form::InPlace, "%s = FILEPOS(%s,CURRENT)\n",
     "* Refer to FILEPOS in TAVO.DOC for more information\n"},
    {KW_VARPTR, Form::Varptr, "%s = VARPTR(%s)\n", nullptr},
    {KW_ASC, Form::FromString, "%s = ASC (%s)\n", nullptr},
    {KW_LEN, Form::FromString, "%s = LEN(%s)\n", nullptr},
    {KW_VAL, Form::FromString, "%s = VAL(%s)\n", "* TAVO 'VAL' stops converting at first non-digit\n"},
    {KW_INSTR, Form::Instr, "%s=INSTR(%s,%s)\n", "* INSTR 'start' parameter not supported\n"},
    {KW_POINT, Form::Point, "%s = POINT(%s,%s)\n", nullptr},
    {KW_CSRLIN, Form::Plain, "%s = CSRLIN\n", nullptr},
    {KW_ERR, Form::Plain, "%s = ERROR\n", nullptr},
    {KW_TIMER, Form::Plain, "%s = TIMER\n", "* TIMER interval is 18.2 milliseconds instead of seconds\n"},
    {KW_ERL, Form::Unsupported, "ERL", nullptr},
    {KW_ERDEV, Form::Unsupported, "ERDEV", nullptr},
    {KW_EOF, Form::EndOfFile, nullptr, nullptr},
    {KW_ATN, Form::UnsupportedNumeric, "ATN", nullptr},
    {KW_CDBL, Form::UnsupportedNumeric, "CDBL", nullptr},
    {KW_CINT, Form::UnsupportedNumeric, "CINT", nullptr},
    {KW_COS, Form::UnsupportedNumeric, "COS", nullptr},
    {KW_CSNG, Form::UnsupportedNumeric, "CSNG", nullptr},
    {KW_EXP, Form::UnsupportedNumeric, "EXP", nullptr},
    {KW_EXTERR, Form::UnsupportedNumeric, "EXTERR", nullptr},
    {KW_FIX, Form::UnsupportedNumeric, "FIX", nullptr},
    {KW_INT, Form::UnsupportedNumeric, "INT", nullptr},
    {KW_LOF, Form::UnsupportedNumeric, "LOF", nullptr},
    {KW_LOG, Form::UnsupportedNumeric, "LOG", nullptr},
    {KW_LPOS, Form::UnsupportedNumeric, "LPOS", nullptr},
    {KW_PEN, Form::UnsupportedNumeric, "PEN", nullptr},
    {KW_PLAY, Form::UnsupportedNumeric, "PLAY", nullptr},
    {KW_SGN, Form::UnsupportedNumeric, "SGN", nullptr},
    {KW_SIN, Form::UnsupportedNumeric, "SIN", nullptr},
    {KW_SPC, Form::UnsupportedNumeric, "SPC", nullptr},
    {KW_SQR, Form::UnsupportedNumeric, "SQR", nullptr},
    {KW_STICK, Form::UnsupportedNumeric, "STICK", nullptr},
    {KW_STRIG, Form::UnsupportedNumeric, "STRIG", nullptr},
    {KW_TAB, Form::UnsupportedNumeric, "TAB", nullptr},
    {KW_TAN, Form::UnsupportedNumeric, "TAN", nullptr},
    {KW_FRE, Form::UnsupportedEither, "FRE", nullptr},
    {KW_USR, Form::UnsupportedEither, "USR", nullptr},
    {KW_CVI, Form::UnsupportedFromString, "CVI", nullptr},
    {KW_CVS, Form::UnsupportedFromString, "CVS", nullptr},
    {KW_CVD, Form::UnsupportedFromString, "CVD", nullptr},
    {KW_SCREEN, Form::Screen, "SCREEN", nullptr},
    {KW_PMAP, Form::Pmap, "PMAP", nullptr},
    // String functions.
    {KW_CHR_DOLLAR, Form::FromNumber, "%s = CHR$  (%s)\n", nullptr},
    {KW_STR_DOLLAR, Form::FromNumber, "%s = STR$(%s)\n", nullptr},
    {KW_SPACE_DOLLAR, Form::FromNumber, "%s = SPACE$(%s)\n", nullptr},
    {KW_ENVIRON, Form::FromNumber, "%s = ENVIRON$ (%s)\n", nullptr},
    {KW_STRING_DOLLAR, Form::StringOf, "%s = STRING$(%s,%s)\n", nullptr},
    {KW_LEFT_DOLLAR, Form::LeftOrRight, "%s = LEFT$(%s,%s)\n", nullptr},
    {KW_RIGHT_DOLLAR, Form::LeftOrRight, "%s = RIGHT$(%s,%s)\n", nullptr},
    {KW_MID_DOLLAR, Form::Mid, nullptr, "* MID$ 'length' parameter omitted--assuming length=1\n"},
    {KW_DATE_DOLLAR, Form::PlainString, "%s = DATE$\n", nullptr},
    {KW_COMMAND_DOLLAR, Form::PlainString, "%s = COMMAND$\n", nullptr},
    {KW_TIME_DOLLAR, Form::PlainString, "%s = TIME$\n", nullptr},
    {KW_INKEY_DOLLAR, Form::PlainString, "%s = INKEY$\n", nullptr},
    {KW_HEX_DOLLAR, Form::UnsupportedNumberToString, "HEX$", nullptr},
    {KW_OCT_DOLLAR, Form::UnsupportedNumberToString, "OCT$", nullptr},
    {KW_MKS_DOLLAR, Form::UnsupportedNumberToString, "MKS$", nullptr},
    {KW_MKI_DOLLAR, Form::UnsupportedNumberToString, "MKI$", nullptr},
    {KW_MKD_DOLLAR, Form::UnsupportedNumberToString, "MKD$", nullptr},
    {KW_INPUT_DOLLAR, Form::InputString, "INPUT$", nullptr},
    {KW_IOCTL_DOLLAR, Form::IoctlString, "IOCTL", nullptr},
    {KW_VARPTR_DOLLAR, Form::VarptrString, "VARPTR$", nullptr},
    {KW_ERDEV_DOLLAR, Form::UnsupportedString, "ERDEV", nullptr},
};

const FunctionRow* RowOf(int keyword) {
  for (const FunctionRow& row : kFunctions)
    if (row.keyword == keyword) return &row;
  return nullptr;
}

// The call's arguments, checked against the form's expectations.
class Arguments {
 public:
  explicit Arguments(const Pass1Value* list) : list_(list) {}
  int Count() const { return list_ == nullptr ? -1 : list_->count; }
  const ArgumentSlot& operator[](int i) const { return list_->arguments[i]; }
  const char* Name(int i) const { return list_->arguments[i].name; }
  bool Numeric(int i) const { return !(*this)[i].hashMark && (*this)[i].type == ValueType::Numeric; }
  bool String(int i) const { return !(*this)[i].hashMark && IsStringType((*this)[i].type); }
  bool NumericOrHash(int i) const { return (*this)[i].type == ValueType::Numeric; }

 private:
  const Pass1Value* list_;
};

void Unsupported(const char* name) { WriteFormat("*** '%s' function not supported\n", name); }

void Warn(const FunctionRow& row) {
  if (row.warning != nullptr) WriteText(row.warning);
}

// The numeric functions.
bool CallNumeric(Pass1Value& result, const FunctionRow& row, const Arguments& a) {
  switch (row.form) {
    case Form::InPlace:
      if (a.Count() != 1 || !a.Numeric(0)) return false;
      WriteFormat(row.text, a.Name(0), a.Name(0));
      MakeResult(result, a.Name(0), ValueType::Numeric);
      Warn(row);
      return true;

    case Form::Random:
      if (a.Count() == -1) {
        MakeResult(result, AllocateNumericTemporary(), ValueType::Numeric);
      } else if (a.Count() == 1 && a.Numeric(0)) {
        MakeResult(result, a.Name(0), ValueType::Numeric);
      } else {
        return false;
      }
      WriteFormat(row.text, result.text);
      Warn(row);
      return true;

    case Form::FromString: {
      if (a.Count() != 1 || !a.String(0)) return false;
      const char* t = AllocateNumericTemporary();
      WriteFormat(row.text, t, a.Name(0));
      ReleaseResult(a[0]);
      MakeResult(result, t, ValueType::Numeric);
      Warn(row);
      return true;
    }

    case Form::Varptr:
      if (a.Count() != 1) return false;
      if (a[0].hashMark && a[0].type == ValueType::Numeric) {
        WriteText("*** This format of VARPTR is not supported\n");
        MakeResult(result, a.Name(0), ValueType::Numeric);
      } else if (a.Numeric(0)) {
        WriteFormat(row.text, a.Name(0), a.Name(0));
        MakeResult(result, a.Name(0), ValueType::Numeric);
      } else if (a.String(0)) {
        const char* t = AllocateNumericTemporary();
        WriteFormat(row.text, t, a.Name(0));
        ReleaseResult(a[0]);
        MakeResult(result, t, ValueType::Numeric);
      } else {
        return false;
      }
      return true;

    case Form::Instr: {
      int first = a.Count() == 3 ? 1 : 0;  // INSTR(n, a, b): the start n is dropped
      if (a.Count() != 2 && a.Count() != 3) return false;
      if ((first == 1 && !a.Numeric(0)) || !a.String(first) || !a.String(first + 1)) return false;
      const char* t = AllocateNumericTemporary();
      WriteFormat(row.text, t, a.Name(first), a.Name(first + 1));
      ReleaseResult(a[first]);
      ReleaseResult(a[first + 1]);
      MakeResult(result, t, ValueType::Numeric);
      if (first == 1) {
        ReleaseResult(a[0]);
        Warn(row);
      }
      return true;
    }

    case Form::Point:
      if (a.Count() == 2 && a.Numeric(0) && a.Numeric(1)) {
        // TAVO takes the coordinates as row, column.
        WriteFormat(row.text, a.Name(0), a.Name(1), a.Name(0));
        ReleaseResult(a[1]);
      } else if (a.Count() == 1 && a.Numeric(0)) {
        WriteText("*** This format of 'POINT' function is not supported--need 2 arguments\n");
      } else {
        return false;
      }
      MakeResult(result, a.Name(0), ValueType::Numeric);
      return true;

    case Form::Plain:
      if (a.Count() != -1) return false;
      MakeResult(result, AllocateNumericTemporary(), ValueType::Numeric);
      WriteFormat(row.text, result.text);
      Warn(row);
      return true;

    case Form::Unsupported:
      if (a.Count() != -1) return false;
      MakeResult(result, AllocateNumericTemporary(), ValueType::Numeric);
      Unsupported(row.text);
      return true;

    case Form::EndOfFile:
    case Form::UnsupportedNumeric:
      if (a.Count() != 1 || !a.Numeric(0)) return false;
      if (row.form == Form::EndOfFile)
        WriteText("*** 'EOF' function not supported--see TAVO ERROR function\n");
      else
        Unsupported(row.text);
      MakeResult(result, a.Name(0), ValueType::Numeric);
      return true;

    case Form::UnsupportedEither:
    case Form::UnsupportedFromString:
      if (a.Count() != 1) return false;
      if (row.form == Form::UnsupportedEither && a.Numeric(0)) {
        Unsupported(row.text);
        MakeResult(result, a.Name(0), ValueType::Numeric);
        return true;
      }
      if (!a.String(0)) return false;
      MakeResult(result, AllocateNumericTemporary(), ValueType::Numeric);
      Unsupported(row.text);
      ReleaseResult(a[0]);
      return true;

    case Form::Screen:
    case Form::Pmap: {
      int wanted = row.form == Form::Pmap ? 2 : a.Count();
      if (a.Count() != wanted || (wanted != 2 && wanted != 3)) return false;
      for (int i = 0; i < wanted; ++i)
        if (!a.Numeric(i)) return false;
      Unsupported(row.text);
      for (int i = 1; i < wanted; ++i) ReleaseResult(a[i]);
      MakeResult(result, a.Name(0), ValueType::Numeric);
      return true;
    }

    default:
      return false;
  }
}

// The string functions.
bool CallString(Pass1Value& result, const FunctionRow& row, const Arguments& a) {
  switch (row.form) {
    case Form::FromNumber: {
      if (a.Count() != 1 || !a.Numeric(0)) return false;
      const char* s = AllocateStringTemporary();
      WriteFormat(row.text, s, a.Name(0));
      ReleaseResult(a[0]);
      MakeResult(result, s, ValueType::String);
      if (row.keyword == KW_CHR_DOLLAR && !a[0].positiveConstant) MarkCharacterResult(result);
      return true;
    }

    case Form::StringOf: {
      if (a.Count() != 2 || !a.Numeric(0) || a[1].hashMark) return false;
      const char* s = AllocateStringTemporary();
      WriteFormat(row.text, s, a.Name(0), a.Name(1));
      ReleaseResult(a[0]);
      ReleaseResult(a[1]);
      MakeResult(result, s, ValueType::String);
      return true;
    }

    case Form::LeftOrRight:
      if (a.Count() != 2 || !a.String(0) || !a.Numeric(1)) return false;
      WriteFormat(row.text, a.Name(0), a.Name(0), a.Name(1));
      ReleaseResult(a[1]);
      MakeResult(result, a.Name(0), ValueType::String);
      return true;

    case Form::Mid:
      if (a.Count() == 3 && a.String(0) && a.Numeric(1) && a.Numeric(2)) {
        WriteFormat("%s = MID$(%s,%s,%s)\n", a.Name(0), a.Name(0), a.Name(1), a.Name(2));
        ReleaseResult(a[1]);
        ReleaseResult(a[2]);
      } else if (a.Count() == 2 && a.String(0) && a.Numeric(1)) {
        WriteFormat("%s = MID$(%s,%s,1)\n", a.Name(0), a.Name(0), a.Name(1));
        ReleaseResult(a[1]);
        Warn(row);
      } else {
        return false;
      }
      MakeResult(result, a.Name(0), ValueType::String);
      return true;

    case Form::PlainString:
      if (a.Count() != -1) return false;
      MakeResult(result, AllocateStringTemporary(), ValueType::String);
      WriteFormat(row.text, result.text);
      return true;

    case Form::UnsupportedString:
      if (a.Count() != -1) return false;
      MakeResult(result, AllocateStringTemporary(), ValueType::String);
      Unsupported(row.text);
      return true;

    case Form::UnsupportedNumberToString:
    case Form::InputString:
    case Form::IoctlString: {
      // HEX$(x) and the like: INPUT$(n[, [#]f]); IOCTL$([#]f).
      int count = a.Count();
      bool fits = false;
      if (row.form == Form::UnsupportedNumberToString) fits = count == 1 && a.Numeric(0);
      if (row.form == Form::InputString)
        fits = (count == 1 && a.Numeric(0)) || (count == 2 && a.Numeric(0) && a.NumericOrHash(1));
      if (row.form == Form::IoctlString) fits = count == 1 && a.NumericOrHash(0);
      if (!fits) return false;
      MakeResult(result, AllocateStringTemporary(), ValueType::String);
      Unsupported(row.text);
      for (int i = 0; i < count; ++i) ReleaseResult(a[i]);
      return true;
    }

    case Form::VarptrString:
      if (a.Count() != 1) return false;
      if (ExtendedTranslation()) return WriteMacroVariable(result, a[0]);
      if (a.String(0)) {
        Unsupported(row.text);
        MakeResult(result, a.Name(0), ValueType::String);
        return true;
      }
      if (!a.Numeric(0)) return false;
      MakeResult(result, AllocateStringTemporary(), ValueType::String);
      Unsupported(row.text);
      ReleaseResult(a[0]);
      return true;

    default:
      return false;
  }
}

// GW-BASIC counts the screen rows and columns from 1, TAVO from 0.
bool CountsScreenFromOne(int keyword) { return keyword == KW_CSRLIN || keyword == KW_POS; }

}  // namespace

namespace {

// The numeric functions the extended translations compute: INT, FIX, CINT,
// SGN, SQR, SIN, COS, TAN, ATN, LOG, EXP, EOF, LOF and LOC through their
// helpers, INPUT$ and FRE; TAB and SPC are print items, marked
// in the value for the PRINT rule.
bool CallExtendedFunction(Pass1Value& result, int keyword, const Pass1Value* arguments, bool& handled) {
  handled = false;
  // ERR and ERL in a program with an error trap: the last error's number and line.
  if ((keyword == KW_ERR || keyword == KW_ERL) && ErrorTrapsUsed()) {
    handled = true;
    return arguments == nullptr && ReadErrorValue(result, keyword == KW_ERL);
  }
  // STR$, VAL, MID$ without a length and INSTR with a start, as GW-BASIC
  // means them.
  const int count = arguments != nullptr ? arguments->count : 0;
  auto argument = [&](int i, ValueType type) {
    const ArgumentSlot& slot = arguments->arguments[i];
    return !slot.hashMark && IsStringType(slot.type) == IsStringType(type) && slot.type != ValueType::StringFlag;
  };
  if (keyword == KW_STR_DOLLAR || keyword == KW_VAL || (keyword == KW_MID_DOLLAR && count == 2) ||
      (keyword == KW_INSTR && count == 3)) {
    handled = true;
    const char* a = count > 0 ? arguments->arguments[0].name : nullptr;
    switch (keyword) {
      case KW_STR_DOLLAR:
        if (count != 1 || !argument(0, ValueType::Numeric)) return false;
        NumberToText(result, a, arguments->arguments[0].isDouble);
        return true;
      case KW_VAL:
        if (count != 1 || !argument(0, ValueType::String)) return false;
        TextToNumber(result, a);
        return true;
      case KW_MID_DOLLAR:
        if (!argument(0, ValueType::String) || !argument(1, ValueType::Numeric)) return false;
        MidToEnd(result, a, arguments->arguments[1].name);
        return true;
      default:
        if (!argument(0, ValueType::Numeric) || !argument(1, ValueType::String) || !argument(2, ValueType::String))
          return false;
        InstrFrom(result, a, arguments->arguments[1].name, arguments->arguments[2].name);
        return true;
    }
  }
  // TIMER: GW-BASIC's seconds since midnight, from TAVO's clock ticks.
  if (keyword == KW_TIMER && arguments == nullptr) {
    handled = true;
    MakeResult(result, AllocateNumericTemporary(), ValueType::Numeric);
    WriteFormat("%s = TIMER\n", result.text);
    TicksToSeconds(result.text);
    return true;
  }
  // STICK(n) and STRIG(n) on a machine without a joystick.
  if (keyword == KW_STICK || keyword == KW_STRIG) {
    handled = true;
    if (count != 1 || !argument(0, ValueType::Numeric)) return false;
    WriteNoJoystick(arguments->arguments[0].name);
    MakeResult(result, arguments->arguments[0].name, ValueType::Numeric);
    return true;
  }
  // RND, RND(x): GW-BASIC's generator (RND(0) repeats the last number).
  if (keyword == KW_RND) {
    handled = true;
    if (arguments != nullptr && (arguments->count != 1 || arguments->arguments[0].type != ValueType::Numeric))
      return false;
    const char* t = arguments != nullptr ? arguments->arguments[0].name : AllocateNumericTemporary();
    if (arguments == nullptr) WriteFormat("%s = 1\n", t);
    ApplyHelperFunction(Helper::Random, t);
    MakeResult(result, t, ValueType::Numeric);
    return true;
  }
  if (keyword == KW_SCREEN) {
    handled = true;
    return ReadScreenCell(result, arguments);
  }
  // PMAP, POINT(n), and POINT(x, y) in a program with a viewport or window.
  if (keyword == KW_PMAP || (keyword == KW_POINT && (count == 1 || GraphicsViewUsed()))) {
    handled = true;
    return ReadGraphicsPoint(result, keyword == KW_PMAP, arguments);
  }
  // HEX$(x) and OCT$(x).
  if (keyword == KW_HEX_DOLLAR || keyword == KW_OCT_DOLLAR) {
    handled = true;
    Arguments a(arguments);
    if (a.Count() != 1 || !a.Numeric(0)) return false;
    RadixText(result, a.Name(0), keyword == KW_HEX_DOLLAR ? 16 : 8);
    return true;
  }
  // INPUT$(n) and INPUT$(n, #f); FRE(x) for a number or a string.
  if (keyword == KW_INPUT_DOLLAR || keyword == KW_FRE) {
    handled = true;
    Arguments a(arguments);
    if (keyword == KW_FRE) {
      if (a.Count() != 1 || a[0].hashMark) return false;
      ReleaseResult(a[0]);
      FreeMemory(result);
      return true;
    }
    if (!((a.Count() == 1 && a.Numeric(0)) || (a.Count() == 2 && a.Numeric(0) && a.NumericOrHash(1)))) return false;
    for (int i = 0; i < a.Count(); ++i) ReleaseResult(a[i]);
    InputCharacters(result, a.Name(0), a.Count() == 2 ? a.Name(1) : nullptr);
    return true;
  }
  Helper helper;
  switch (keyword) {
    case KW_INT: helper = Helper::Int; break;
    case KW_FIX: helper = Helper::Fix; break;
    case KW_CINT: helper = Helper::Int; break;
    case KW_SGN: helper = Helper::Sign; break;
    case KW_SQR: helper = Helper::Root; break;
    case KW_ABS: helper = Helper::Root; break;
    case KW_TAB: helper = Helper::Tab; break;
    case KW_SPC: helper = Helper::Tab; break;
    case KW_SIN: helper = Helper::Sin; break;
    case KW_COS: helper = Helper::Cos; break;
    case KW_TAN: helper = Helper::Tan; break;
    case KW_ATN: helper = Helper::Atn; break;
    case KW_LOG: helper = Helper::Log; break;
    case KW_EXP: helper = Helper::Exp; break;
    case KW_EOF: helper = Helper::EndOfFile; break;
    case KW_LOF: helper = Helper::FileLength; break;
    case KW_LOC: helper = Helper::FileBlocks; break;
    default: return false;
  }
  handled = true;
  if (arguments == nullptr || arguments->count != 1) return false;
  const ArgumentSlot& x = arguments->arguments[0];
  if (x.type != ValueType::Numeric || x.hashMark) return false;
  MakeResult(result, x.name, ValueType::Numeric);
  if (keyword == KW_TAB || keyword == KW_SPC) {
    result.keyword = keyword == KW_TAB ? kTabMarker : kSpaceMarker;
    return true;
  }
  // TAVO's ABS takes a variable, never a constant that pass 2 might put
  // in the place of the temporary.
  if (keyword == KW_ABS) {
    WriteFormat("TAVO_X@ = %s\n", x.name);
    WriteFormat("%s = ABS (TAVO_X@)\n", x.name);
    return true;
  }
  // CINT rounds: the largest integer not above x + 0.5.
  if (keyword == KW_CINT) WriteFormat("%s = %s + 0.5\n", x.name, x.name);
  ApplyHelperFunction(helper, x.name);
  return true;
}

}  // namespace

bool IsFunctionKeyword(int keyword) { return RowOf(keyword) != nullptr; }

bool CallFunction(Pass1Value& result, int keyword, const Pass1Value* arguments) {
  if (ExtendedTranslation()) {
    bool handled = false;
    bool called = CallExtendedFunction(result, keyword, arguments, handled);
    if (handled) return called;
  }
  const FunctionRow* row = RowOf(keyword);
  if (row == nullptr) return false;
  Arguments a(arguments);
  if (a.Count() > kMaxArguments) return false;
  bool called = HasStringResult(row->form) ? CallString(result, *row, a) : CallNumeric(result, *row, a);
  if (called && CountsScreenFromOne(keyword)) WriteFormat("%s = %s + 1\n", result.text, result.text);
  return called;
}

}  // namespace pass1
