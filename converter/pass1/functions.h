// The numeric and string functions of GW-BASIC inside expressions: each
// becomes one TAVO line into a temporary, a warning where TAVO's function
// differs, or an error line where TAVO has none.
#pragma once

#include "converter/pass1/pass1_value.h"

namespace pass1 {

// Translates a call of the function with keyword token `keyword`;
// `arguments` is null when the name stands without parentheses. False (a
// syntax error) when the function is not written in one of its forms.
bool CallFunction(Pass1Value& result, int keyword, const Pass1Value* arguments);

// True for the keyword token of a function (a value in an expression).
bool IsFunctionKeyword(int keyword);

}  // namespace pass1
